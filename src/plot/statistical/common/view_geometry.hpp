// What a Chart method asks a renderer to draw in its own geometry: the room
// a margin takes from every side of the plot, and a bar's thickness in its
// slot under a gap. Every renderer that draws these takes them from here, so
// that a margin that would leave no plot, or a gap that would leave no bar,
// is treated alike everywhere (and as the page's own layout treats it).
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/text/digit_writers.hpp"

namespace zq::plot {

// The margin a plot of `width` by `height` px takes on every side: the
// margin while the plot keeps some width and height, else none.
inline int32_t plot_inset(int32_t margin, int64_t width, int64_t height) {
  const int64_t m = margin;
  return m > 0 && 2 * m < width && 2 * m < height ? margin : 0;
}

// The thickness of a bar that leaves the share `gap` (0 to 0.95) of its
// slot empty: at least a pixel, however many bars share the plot.
inline int32_t gap_thickness(double gap, double slot) { return std::max(text::sat_i32((1.0 - gap) * slot), 1); }

// Whether a gap was asked for (a share of 0 or more; negative: as the style draws).
inline bool gap_given(double gap) { return gap >= 0; }

}  // namespace zq::plot
