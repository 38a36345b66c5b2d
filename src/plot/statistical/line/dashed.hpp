// Dashed style: one dashed polyline per series, the dash patterns taken in turn from a fixed cycle.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_dashed(const LineOptions& o);

}  // namespace zq::plot
