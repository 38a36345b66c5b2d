// What a histogram page draws its values on: the bins (of a readable width
// when every value is the same), the edge ticks along the bins and the
// count axis beside them. Each keeps the design's texts while they read
// right and fit, and falls back to the shared value axis otherwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/histogram/binning.hpp"

namespace zq::plot {

// Edges for n bins over a range. A range of one value (whose bins would be
// 1e-12 wide, every edge reading alike and one bar standing at the left)
// gets bins of a 1-2-5 width around it, a tenth of its size over all the
// bins (0.5 around 0), the value in the middle of the middle bin.
std::vector<double> histogram_display_edges(ValueRange range, uint64_t n);
// The binning of the values, counted into display edges when they all are
// one value. Empty as the binning is empty.
HistogramBins histogram_page_bins(std::span<const double> values, uint64_t bins);

// The texts along the bins and where the bins stand. While the design's
// texts (every step-th edge in two decimals) read right and fit, edge i
// stands at i * slot along the plot and carries them. Otherwise the axis is
// the general one over the edges' range, its ticks reaching past the data,
// and edge i stands at its value on it; where the bars are sorted (their
// edges out of order) they keep their slots and every step-th edge its
// text, in a general form fine enough to tell the edges apart.
struct HistogramEdgeAxis {
  ValueAxis axis;
  size_t step = 1;
  bool in_order = true;
  bool design = true;   // the design's edge texts and places
  double origin = 0.0;  // px from the plot's start to the first edge
  double slot = 0.0;    // px from one edge to the next
  // The px of edge i from `start` (the plot's left or top).
  int32_t at(size_t i, int32_t start) const {
    return sat_sum(int64_t{start} + sat_i32(origin + static_cast<double>(i) * slot));
  }
};
// Texts centred under a plot `extent` px wide from x = `left` in a picture
// `picture` px wide (the design: every ceil(n / 8)-th edge). `tick_edges`
// holds the n + 1 edges in drawing order: the lower edge of each bar, then
// the upper edge of the last.
HistogramEdgeAxis histogram_edge_axis_below(std::span<const double> tick_edges, bool in_order, int32_t left,
                                            int32_t extent, int32_t picture);
// Texts down a plot's left side `extent` px tall, end-anchored with `room`
// px to the picture's edge (the design: every ceil(n / 10)-th edge), the
// lowest edge at the top.
HistogramEdgeAxis histogram_edge_axis_left(std::span<const double> edges, int32_t extent, double room);
// The texts under the plot, `y` their baseline.
void histogram_write_x_edge_ticks(MarkWriter& w, const HistogramEdgeAxis& axis, std::span<const double> tick_edges,
                                  int32_t left, int32_t extent, int32_t picture, int32_t y, const TextRole& role);
// The texts ending at x down the plot from `top`: level with the upper
// border of each row, or at the axis' ticks.
void histogram_write_y_edge_ticks(MarkWriter& w, const HistogramEdgeAxis& axis, std::span<const double> edges,
                                  int32_t top, int32_t extent, int32_t x);

// The count axis from 0 to the largest count: the design's five intervals
// while every tick stands at a whole count, else whole 1-2-5 steps. Its top
// (min + span) is what the bars are scaled by.
ValueAxis histogram_count_axis(double largest, double label_room);
inline double histogram_axis_top(const ValueAxis& axis) { return axis.min + axis.span; }

}  // namespace zq::plot
