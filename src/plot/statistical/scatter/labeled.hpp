#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Each labelled point carries its label in a haloed text above the marker;
// the page, or "" without points.
std::string scatter_render_labeled(const ScatterOptions& o);

}  // namespace zq::plot
