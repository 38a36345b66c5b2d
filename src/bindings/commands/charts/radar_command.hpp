// The radar command: options JSON text in, finished page out, never failing
// (fewer than three axes or no series give the empty page).
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_radar_chart_impl(std::string_view options_json);

}  // namespace zq::charts
