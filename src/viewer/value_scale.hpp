// The native window's value axis: the range the 2D plot spans and the tick
// texts beside it. While the window's own ticks (0 to the largest value, at
// least 1, in fifths with one decimal) read the data truly they are kept as
// they always were; otherwise (negative values, tiny or huge ones) the
// shared general axis over the finite values, with zero on it, takes over.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "viewer/painter.hpp"

namespace zq::viewer {

struct ViewerTick {
  double fraction;  // 0 at the plot's near edge, 1 at its far edge
  std::string text;
};

struct ViewerScale {
  ValueRange range;
  bool kept = true;  // the window's own 0-to-largest ticks
  std::vector<ViewerTick> ticks;
};

ViewerScale viewer_value_scale(std::span<const double> values);

// The margin beside the plot that holds tick texts `gap` px from the plot
// edge, `widest` px wide (or tall), with 2 px to spare: never below `base`.
float margin_for_ticks(float base, float gap, float widest);

}  // namespace zq::viewer
