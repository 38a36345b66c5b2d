// The straight-line styles (basic, density, highlight, categorical,
// gradient): how one row is stroked, and the frame they share.
#pragma once
#include <functional>
#include <string>

#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

// One pass of a row: a polyline, or markers when `radius` is set.
struct StrokePass {
  double width_or_radius;
  double opacity;
  bool markers = false;
};

// How row i is drawn: its colour, its legend series and its passes.
struct RowStroke {
  uint32_t colour;
  int32_t series;
  std::span<const StrokePass> passes;
};

// Ranges (empty text without), header, axes, every drawn row through
// `stroke_of(ranges, i)`, then `legend(page, ranges)`, then the page.
html::PageText parallel_render_stroked(const ParallelOptions& o, const std::function<RowStroke(const ParallelRanges&, size_t)>& stroke_of,
                                    const std::function<void(ChartCanvas&, const ParallelRanges&)>& legend);

}  // namespace zq::plot
