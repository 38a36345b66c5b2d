// The marks of one upright box: whiskers, caps, the body (plain or notched)
// carrying the tooltip rows, the median line, and the outlier circles.
#pragma once
#include <cstdint>
#include <string_view>

#include "plot/statistical/boxplot/stats.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

// A grey whisker or cap line: stroke "#6b7280", width "1.4".
void boxplot_write_whisker_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A line in the box's colour: `<line x1.. y2.. stroke="#rrggbb` followed by
// `rest` (the closing quote, further attributes and "/>").
void boxplot_write_colour_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                               std::string_view rest);

void boxplot_write_shapes(ChartCanvas& canvas, int32_t x_centre, int32_t half_width, const BoxStats& stats,
                          uint32_t colour, double fill_opacity, double stroke_width, bool notch,
                          std::string_view label, uint64_t index, double axis_min, double axis_max,
                          bool design_axis);

void boxplot_write_outliers(ChartCanvas& canvas, int32_t x_centre, const BoxStats& stats, uint32_t colour,
                            double radius, double axis_min, double axis_max);

}  // namespace zq::plot
