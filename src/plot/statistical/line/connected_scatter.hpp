// Connected-scatter style: per series a translucent polyline with a ringed circle on every point.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_connected_scatter(const LineOptions& o);

}  // namespace zq::plot
