// The chart commands of the line family: `build_line` in its ten styles, the
// multi-line chart and the area chart. Options JSON text in, finished page
// out, never failing.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_line_impl(std::string_view options_json);
std::string build_multiline_chart_impl(std::string_view options_json);
std::string build_area_chart_impl(std::string_view options_json);

}  // namespace zq::charts
