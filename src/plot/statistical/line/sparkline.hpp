// Sparkline style: a grid of small cards, one per series, each with its name, last value and line.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_sparkline(const LineOptions& o);

}  // namespace zq::plot
