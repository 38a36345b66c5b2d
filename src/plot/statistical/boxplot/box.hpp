#pragma once
#include <string>

#include "plot/statistical/boxplot/box_options.hpp"

namespace zq::plot {

// Upright boxes, one per category: notched bodies, every value as a jittered
// dot, or larger numbered outliers as the flags ask. Empty text when the
// labels or the values are empty.
std::string boxplot_render_box(const BoxplotOptions& options, bool notch, bool all_points, bool outliers_only);

}  // namespace zq::plot
