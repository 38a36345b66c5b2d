// The two value axes of a chart of points (the scatter and bubble frames).
// Each keeps the frame's own ticks (count + 1 of them over the data box the
// frame widened by its margins, in the toolkit's tick texts) while they tell
// the truth; otherwise it is a general axis over the data widened by the
// same share, so that points keep off the axis lines, and one value (or a
// single point) stands in the middle of a band around it. A general y axis
// whose texts need more than the frame's left margin widens the margin.
#pragma once
#include <cstdint>
#include <string>

#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct PointAxisSpec {
  DataRange data;     // the finite coordinates
  double lo = 0.0;    // the frame's widened box
  double hi = 1.0;
  double share = 0.0; // of the data's extent, added on each side
  int32_t count = 5;  // tick intervals
};

struct PointAxes {
  ValueAxis x;
  ValueAxis y;
  int32_t left = 0;   // the plot's left edge
  int32_t plot_width = 0;
};

// `left` and `right` are the frame's margins beside the plot, `width` the
// chart's.
PointAxes point_axes(const PointAxisSpec& x, const PointAxisSpec& y, int32_t left, int32_t right, int32_t width);

// Both axes' ticks (and gridlines) along the canvas' plot area.
void write_point_axes_ticks(ChartCanvas& canvas, const PointAxes& axes, bool grid);

// A coordinate's data- attribute text: two decimals on a kept axis, else the
// value itself.
void push_point_value(std::string& out, const ValueAxis& axis, double v);

}  // namespace zq::plot

namespace zq::plot {

// The texts at the two ends of a colour bar over [lo, hi], `room` px wide
// at 10 px: two decimals while they read as the two values, tell them
// apart and fit, else one general form that does (1.000001 and 1.000004,
// 4.9e-7 and 2.4e-6, 1.2B).
struct ScaleEnds {
  std::string lo;
  std::string hi;
};
ScaleEnds colour_bar_ends(double lo, double hi, double room);

}  // namespace zq::plot
