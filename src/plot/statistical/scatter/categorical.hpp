#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// Points in palette colours by colour group, with a legend whose entries
// toggle their own group; the page, or "" without points.
std::string scatter_render_categorical(const ScatterOptions& o);

}  // namespace zq::plot
