// The curve writer of the smooth style.
#pragma once
#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

// One path through a row's crossings (a Catmull-Rom spline as cubic
// segments); nothing for fewer than two drawn values.
void parallel_write_smooth_curves(std::string& out, const ParallelRanges& r, std::span<const double> row,
                                  uint32_t colour, double stroke_width, double stroke_opacity, int32_t index,
                                  std::string_view label);

}  // namespace zq::plot
