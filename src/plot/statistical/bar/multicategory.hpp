// Multi-category bars: one slot per category, consecutive categories grouped
// under super-category captions.
#pragma once
#include <string>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// "" when there are no category labels.
std::string bar_render_multicategory(const BarOptions& options);

}  // namespace zq::plot
