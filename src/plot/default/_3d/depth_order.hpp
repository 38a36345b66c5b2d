// Painter's order of the native 3D views.
#pragma once
#include <span>
#include <vector>

namespace zq::plot {

// Positions into `depths`, farthest first; equal depths (and NaN, last) keep
// their order.
std::vector<size_t> plot3d_far_first(std::span<const double> depths);

}  // namespace zq::plot
