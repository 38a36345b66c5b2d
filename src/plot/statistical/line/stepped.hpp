// Stepped style: one series as a line of horizontal and vertical pieces in one of four step shapes.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_stepped(const LineOptions& o);

}  // namespace zq::plot
