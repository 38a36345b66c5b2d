// The row and column labels of a heatmap, fitted by the shared label fitter.
// Rows stand end-anchored left of the grid, one above the next; columns are
// slanted by the family's angle and end-anchored above it, so two
// neighbours stand their horizontal distance times sin(angle) apart across
// the slant, which is how they are handed to the fitter. Where cells are
// closer than a line of text only every k-th label is written (the cards
// name every cell); a label longer than its room ends in an ellipsis with
// its whole text in a <title>.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/label_fit.hpp"

namespace zq::plot {

// The least distance between the centres of neighbouring cells, whose
// edges are given.
inline double heatmap_label_spacing(std::span<const int32_t> edges) {
  double least = INFINITY;
  for (size_t k = 2; k < edges.size(); ++k)
    least = std::min(least, (static_cast<double>(edges[k]) - static_cast<double>(edges[k - 2])) / 2.0);
  return least;
}

// Labels end-anchored `room` px right of the picture's left edge, one for
// each cell between `edges`.
inline LabelFit heatmap_row_label_fit(LabelList labels, std::span<const int32_t> edges, double font, double room) {
  LabelFitRequest q;
  q.placement = LabelPlacement::Left;
  q.pitch = heatmap_label_spacing(edges);
  q.font_size = font;
  q.room = room;
  return fit_labels(labels, q);
}

// Labels slanted by `angle` degrees, one for each cell between `edges`:
// each may take `up` px across the picture's height and `side` px along its
// width (the fitter's room is the least of what the two allow).
inline LabelFit heatmap_slanted_label_fit(LabelList labels, std::span<const int32_t> edges, int32_t angle,
                                          double font, double up, double side) {
  const double a = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
  const double s = std::max(std::sin(a), 0.05), c = std::cos(a);
  LabelFitRequest q;
  q.placement = LabelPlacement::Left;
  q.pitch = heatmap_label_spacing(edges) * s;
  q.font_size = font;
  q.room = std::max(std::min(up / s, c > 0.05 ? side / c : INFINITY), 0.0);
  return fit_labels(labels, q);
}

// Column labels above a grid. The family's form ends each label at its
// anchor, so that it hangs down to the left, towards the grid `gap` px
// below the anchor line; it is kept while every label ends before the grid.
// Otherwise the labels start at their anchors and climb up to the right,
// within `up` px above the anchor line and `right` px right of the last
// anchor.
struct HeatmapColumnLabels {
  LabelFit fit;
  bool climbing = false;
  std::string_view anchor() const { return climbing ? "start" : "end"; }
};

inline HeatmapColumnLabels heatmap_column_labels(LabelList labels, std::span<const int32_t> edges, int32_t angle,
                                                 double font, double gap, double up, double right) {
  HeatmapColumnLabels c{heatmap_slanted_label_fit(labels, edges, angle, font, gap, INFINITY)};
  if (c.fit.kept) return c;
  c.climbing = true;
  // The glyphs stand a line above the baseline that climbs.
  c.fit = heatmap_slanted_label_fit(labels, edges, angle, font, up - font, right);
  return c;
}

// Label i of a slanted fit at (x, y), anchored at `anchor`: `style` is the
// family's attributes after text-anchor, without the rotation, which
// follows them.
inline void heatmap_write_slanted_label(MarkWriter& w, const LabelFit& fit, size_t i, std::string_view label,
                                        int32_t x, int32_t y, int32_t angle, std::string_view anchor,
                                        std::string_view style) {
  // The family's style (a few dozen bytes) and the rotation, on the stack.
  char buf[256];
  style = style.substr(0, std::min(style.size(), sizeof buf - 64));
  char* p = std::copy(style.begin(), style.end(), buf);
  p = put_lit(p, " transform=\"rotate(-");
  p = put_int(p, angle);
  *p++ = ',';
  p = put_int(p, x);
  *p++ = ',';
  p = put_int(p, y);
  p = put_lit(p, ")\"");
  const std::string_view attributes(buf, static_cast<size_t>(p - buf));
  write_fitted_label(w, fit, i, label, {static_cast<double>(x), static_cast<double>(y)}, anchor, attributes);
}

}  // namespace zq::plot
