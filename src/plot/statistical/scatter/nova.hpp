#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Starbursts on a seven-stop colour ramp; the page, or "" without points.
std::string scatter_render_nova(const ScatterOptions& o);

}  // namespace zq::plot
