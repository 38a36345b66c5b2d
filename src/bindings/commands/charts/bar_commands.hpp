// The bar family's commands: options JSON text in, finished page out, never
// failing (a refused input reaches a Python builder through the command's
// diagnostics scope and gives the empty page elsewhere).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// One of eleven bar styles by `variant`, deluxe or prism bars by `theme`.
std::string build_bar_impl(std::string_view options_json);
std::string bar_page(const All& options);
// Series bars side by side, and piled.
std::string build_grouped_bar_impl(std::string_view options_json);
std::string build_stacked_bar_impl(std::string_view options_json);
// The same over the options record.
std::string grouped_bar_page(const All& options);
std::string stacked_bar_page(const All& options);

// What of a view their renderers draw (ViewDraws): the default bar chart
// and the series bars all of it; build_bar as the renderer its style picks.
inline uint8_t draws_bar_view(const All& o) { return draws_whole_view(o); }
inline uint8_t draws_series_view(const All& o) { return draws_whole_view(o); }
uint8_t draws_bar_style_view(const All& options);

}  // namespace zq::charts
