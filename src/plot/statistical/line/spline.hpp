// Spline style: one series as a Catmull-Rom curve of cubic Bezier segments.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" with fewer than two points.
std::string line_render_spline(const LineOptions& o);

}  // namespace zq::plot
