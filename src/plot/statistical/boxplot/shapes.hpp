// The marks of one upright box: whiskers, caps, the body (plain or notched)
// carrying the tooltip rows, the median line, and the outlier circles.
#pragma once
#include <cstdint>
#include <string_view>

#include "plot/statistical/boxplot/stats.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

// A grey whisker or cap line: stroke "#6b7280", width "1.4".
void boxplot_write_whisker_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A line in the box's colour: `<line x1.. y2.. stroke="#rrggbb` followed by
// `rest` (the closing quote, further attributes and "/>").
void boxplot_write_colour_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                               std::string_view rest);

// Where a box page's values lie along its value axis: `origin` is the page
// coordinate of `low` (the plot's bottom edge, or its left edge when the
// boxes lie), `extent` the pixels from there to `high`.
struct BoxScale {
  Orientation o;
  double low = 0.0, high = 1.0;
  int32_t origin = 0, extent = 0;
  int32_t at(double v) const;
};
// The scale of an upright page's plot area.
BoxScale box_upright_scale(const ChartCanvas& canvas, double axis_min, double axis_max);

// What a box's body carries for its card: every row, or the quartiles and
// the count alone (the horizontal style's cards).
enum class BoxCard : bool { Full, Quartiles };

// One box, standing or lying, centred `centre` across the value axis and
// `half` wide each side: the whiskers and their caps in page order (the
// end nearer the page's origin first), the body (plain or notched) with its
// card, and the median line.
void boxplot_write_box(ChartCanvas& canvas, const BoxScale& scale, int32_t centre, int32_t half,
                       const BoxStats& stats, uint32_t colour, double fill_opacity, double stroke_width, bool notch,
                       std::string_view label, uint64_t index, bool design_axis, BoxCard card);
// The same on an upright page, with every card row.
void boxplot_write_shapes(ChartCanvas& canvas, int32_t x_centre, int32_t half_width, const BoxStats& stats,
                          uint32_t colour, double fill_opacity, double stroke_width, bool notch,
                          std::string_view label, uint64_t index, double axis_min, double axis_max,
                          bool design_axis);

// The outlier circles of a box, their radius written as given.
void boxplot_write_outliers(ChartCanvas& canvas, const BoxScale& scale, int32_t centre, const BoxStats& stats,
                            uint32_t colour, std::string_view radius);
// The same on an upright page, the radius in two decimals.
void boxplot_write_outliers(ChartCanvas& canvas, int32_t x_centre, const BoxStats& stats, uint32_t colour,
                            double radius, double axis_min, double axis_max);

}  // namespace zq::plot
