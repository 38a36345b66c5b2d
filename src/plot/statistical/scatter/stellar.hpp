#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Amber dots, larger and brighter towards the centre of the data; the page,
// or "" without points.
std::string scatter_render_stellar(const ScatterOptions& o);

}  // namespace zq::plot
