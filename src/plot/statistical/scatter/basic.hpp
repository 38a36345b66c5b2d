#pragma once
#include <string>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// One colour (`color_hex`, else #6366f1) and the `symbol` marker for every
// point; the page, or "" without points.
std::string scatter_render_basic(const ScatterOptions& o);

}  // namespace zq::plot
