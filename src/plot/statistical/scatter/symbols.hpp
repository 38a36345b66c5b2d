#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// A marker shape per point (`symbols`, else a cycle by group or position)
// and, with groups, a legend of shape swatches; the page, or "" without points.
std::string scatter_render_symbols(const ScatterOptions& o);

}  // namespace zq::plot
