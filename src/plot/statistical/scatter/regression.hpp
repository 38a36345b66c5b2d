#pragma once
#include <optional>
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// The points under a least-squares line or parabola and its equation; the
// page, or "" without points.
std::string scatter_render_regression(const ScatterOptions& o);

// The style's fit over the finite pairs among the first n points, as its
// equation text; nothing when the fit declines.
std::optional<std::string> scatter_regression_equation(const ScatterOptions& o, size_t n);

}  // namespace zq::plot
