// How a heatmap writes its numbers, through the shared value axis: the
// family's two-decimal texts while the axis keeps them as truthful (they
// read as the values, tell them apart and fit their room), else the shared
// general forms: colour-bar ticks at 1-2-5 steps inside the bar in one form,
// value texts with three significant digits (1.23B, -12.5k, 2e-6).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

// The ticks of a colour bar between the values lo and hi.
struct HeatmapBarTicks {
  bool kept = true;             // the family's ticks, at k / count, in two decimals
  ValueAxis axis;               // else: the texts' one form
  std::vector<AxisTick> ticks;  // and the ticks, fraction 0 at lo, 1 at hi
  std::string label(double v) const { return axis.label(v); }
};

// `count` intervals the family draws; `room` the widest text the layout
// holds, px at `font`; `length` the bar's length in px and `gap` the least
// px between two tick anchors along it (the general ticks aim at 4
// intervals at least). A constant (lo == hi) has one tick, at lo: two
// decimals where they read as the value and fit, else three significant
// digits.
HeatmapBarTicks heatmap_bar_ticks(double lo, double hi, int32_t count, double room, double font, double length,
                                  double gap);

// The value texts of a chart whose values reach from the least to the
// largest of `extremes`: two decimals while those are truthful at `room`
// px, else three significant digits.
struct HeatmapValueTexts {
  bool two_decimals = true;
  static constexpr size_t kRoom = 64;
  // Narrower cells get no text: two-decimal texts have four characters at
  // least; three-digit ones are written where three digits fit.
  double least_width(double font) const { return (two_decimals ? 4 : 3) * 0.55 * font; }
  // The text of v into p, which has kRoom bytes; the end.
  char* put(char* p, double v) const;
};
HeatmapValueTexts heatmap_value_texts(std::span<const double> extremes, double room, double font);

}  // namespace zq::plot
