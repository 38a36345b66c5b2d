#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// The points under a least-squares line or parabola and its equation; the
// page, or "" without points.
std::string scatter_render_regression(const ScatterOptions& o);

}  // namespace zq::plot
