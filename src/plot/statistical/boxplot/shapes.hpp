// The marks of one upright box: whiskers, caps, the body (plain or notched)
// carrying the tooltip rows, the median line, and the outlier circles.
#pragma once
#include <cstdint>
#include <string_view>

#include "plot/statistical/boxplot/stats.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

void boxplot_write_shapes(ChartCanvas& canvas, int32_t x_centre, int32_t half_width, const BoxStats& stats,
                          uint32_t colour, double fill_opacity, double stroke_width, bool notch,
                          std::string_view label, uint64_t index, double axis_min, double axis_span);

void boxplot_write_outliers(ChartCanvas& canvas, int32_t x_centre, const BoxStats& stats, uint32_t colour,
                            double radius, double axis_min, double axis_span);

}  // namespace zq::plot
