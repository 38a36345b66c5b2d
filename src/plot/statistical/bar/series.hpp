// Grouped and stacked bars of several named series, upright or horizontal.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// The finished page, or "" when there are no labels or no series (no page id
// is taken). Orientation 'h' lists the categories down the left side.
std::string bar_render_series(const SeriesBarOptions& options);

}  // namespace zq::plot
