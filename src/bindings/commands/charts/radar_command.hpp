// The radar command: options JSON text in, finished page out, never failing
// (fewer than three axes or no series give the empty page).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_radar_chart_impl(std::string_view options_json);
// The same over the options record.
std::string radar_chart_page(const All& options);

}  // namespace zq::charts
