// The pie commands: options JSON text in, finished page out, never failing
// (an unreadable text draws an empty chart area with every default).
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_pie_impl(std::string_view options_json);
std::string build_pie_chart_impl(std::string_view options_json);
std::string build_donut_chart_impl(std::string_view options_json);

}  // namespace zq::charts
