// The flat world-map commands: options JSON text in, finished page out, never
// failing (no label/value pair gives the empty page).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_choropleth_impl(std::string_view options_json);
std::string choropleth_page(const All& options);
std::string build_bubble_map_impl(std::string_view options_json);
std::string bubble_map_page(const All& options);

}  // namespace zq::charts
