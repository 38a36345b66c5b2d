// Grouped-stacked bars: per category several stacks side by side, each
// piling the series that `offset_groups` puts in it.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// "" when there are no category labels or no series.
std::string bar_render_grouped_stacked(const BarOptions& options);

}  // namespace zq::plot
