// Deluxe bars: a gradient of each bar's colour brightening toward its end,
// a soft glow, rounded corners; upright or horizontal.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// Orientation 'h' draws horizontal bars, any other byte upright ones; "" when
// there are no label-value pairs.
std::string bar_render_deluxe(const BarOptions& options, char orientation);

}  // namespace zq::plot
