// Neon style: per series a faint area, a blurred halo line, a bright core line and glowing dots.
#pragma once
#include <string>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The page, or "" when there is nothing to draw.
std::string line_render_neon(const LineOptions& o);

}  // namespace zq::plot
