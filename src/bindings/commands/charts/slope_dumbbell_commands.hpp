// The before/after chart commands (slope and dumbbell): options JSON text in, finished page out.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_slope_impl(std::string_view options_json);
std::string build_dumbbell_impl(std::string_view options_json);

}  // namespace zq::charts
