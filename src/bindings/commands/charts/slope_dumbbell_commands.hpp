// The before/after chart commands (slope and dumbbell): options JSON text in, finished page out.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_slope_impl(std::string_view options_json);
std::string build_dumbbell_impl(std::string_view options_json);
// The same over the options record.
std::string slope_page(const All& options);
std::string dumbbell_page(const All& options);

}  // namespace zq::charts
