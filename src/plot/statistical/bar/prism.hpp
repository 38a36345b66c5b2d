// Prism bars: a vertical gradient of each bar's colour under a white facet
// sheen, bevel lines at the upper corners and a blurred highlight strip.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// Upright bars only; "" when there are no label-value pairs.
std::string bar_render_prism(const BarOptions& options);

}  // namespace zq::plot
