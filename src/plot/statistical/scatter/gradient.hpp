#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Colours on a linear scale from `color_low` to `color_high`, with a colour
// bar; the page, or "" without points.
std::string scatter_render_gradient(const ScatterOptions& o);

}  // namespace zq::plot
