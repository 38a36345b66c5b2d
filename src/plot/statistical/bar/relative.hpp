// Relative bars: each category's positive values stacked up from a zero line,
// its negative values stacked down from it.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// "" when there are no category labels or no series.
std::string bar_render_relative(const BarOptions& options);

}  // namespace zq::plot
