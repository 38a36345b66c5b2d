#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Blurred dots on a six-stop colour scale; the page, or "" without points.
std::string scatter_render_glow(const ScatterOptions& o);

}  // namespace zq::plot
