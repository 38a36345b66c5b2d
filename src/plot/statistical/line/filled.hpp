// Filled style: per series a translucent area down to zero (or onto the series before) under its line.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_filled(const LineOptions& o);

}  // namespace zq::plot
