// Contour marks: a short white line between two neighbouring cells whose
// values lie strictly on opposite sides of a level, drawn on their shared edge.
#include <algorithm>
#include <vector>

#include "plot/statistical/heatmap/layout.hpp"

namespace zq::plot {

namespace {

// NaN never straddles; an infinity lies beyond every level.
bool straddles(double a, double b, double level) { return (b - level) * (a - level) < 0.0; }

void write_mark(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  w.line_open(x1, y1, x2, y2).lit("\" stroke=\"#ffffff\" stroke-width=\"1.2\" stroke-opacity=\"0.85\"/>");
}

}  // namespace

namespace {

// Calls mark(x1, y1, x2, y2) for every mark, in drawing order.
template <class Mark>
void each_contour_mark(const HeatmapOptions& o, const HeatmapLayout& g, Mark&& mark) {
  const size_t R = g.shape.rows, C = g.shape.cols;
  const std::span<const double> m = o.matrix;
  const std::vector<int32_t>& X = g.x_edges;
  const std::vector<int32_t>& Y = g.y_edges;
  const double levels = static_cast<double>(o.contour_levels) + 1.0;
  for (uint64_t k = 1; k <= o.contour_levels; ++k) {
    const double level = static_cast<double>(k) / levels * g.range.span() + g.range.lo;
    for (size_t i = 0; i < R; ++i)
      for (size_t j = 0; j + 1 < C; ++j)
        if (straddles(m[i * C + j], m[i * C + j + 1], level)) {
          const int32_t x = sat_sum(int64_t{kHeatmapLeft} + X[j + 1]);
          mark(x, sat_sum(int64_t{kHeatmapTop} + Y[i]), x, sat_sum(int64_t{kHeatmapTop} + Y[i + 1]));
        }
    for (size_t j = 0; j < C; ++j)
      for (size_t i = 0; i + 1 < R; ++i)
        if (straddles(m[i * C + j], m[(i + 1) * C + j], level)) {
          const int32_t y = sat_sum((int64_t{Y[i]} + Y[i + 2] + 2 * kHeatmapTop) / 2);
          mark(sat_sum(int64_t{kHeatmapLeft} + X[j]), y, sat_sum(int64_t{kHeatmapLeft} + X[j + 1]), y);
        }
  }
}

}  // namespace

void heatmap_write_contours(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g) {
  each_contour_mark(o, g, [&w](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { write_mark(w, x1, y1, x2, y2); });
}

// The same marks as one path, for a merged grid that can have hundreds of
// thousands: marks on one line that touch or overlap become one segment
// (one stroke paints them alike), and each segment starts from the end of the
// one before ("m dx dy" then "v" or "h").
void heatmap_write_contour_path(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g) {
  struct Segment {
    int32_t line, from, to;  // x and y1..y2 of a vertical mark, y and x1..x2 of a horizontal one
    auto operator<=>(const Segment&) const = default;
  };
  std::vector<Segment> down, across;
  each_contour_mark(o, g, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2) down.push_back({x1, std::min(y1, y2), std::max(y1, y2)});
    else across.push_back({y1, std::min(x1, x2), std::max(x1, x2)});
  });
  if (down.empty() && across.empty()) return;
  w.lit("<path d=\"M0 0");
  int64_t px = 0, py = 0;
  auto write = [&](std::vector<Segment>& marks, bool vertical) {
    std::sort(marks.begin(), marks.end());
    for (size_t k = 0; k < marks.size();) {
      Segment s = marks[k++];
      while (k < marks.size() && marks[k].line == s.line && marks[k].from <= s.to) s.to = std::max(s.to, marks[k++].to);
      const int64_t x = vertical ? s.line : s.from, y = vertical ? s.from : s.line;
      char* p = w.begin(96);
      *p++ = 'm';
      p = put_int(p, sat_sum(x - px));
      *p++ = ' ';
      p = put_int(p, sat_sum(y - py));
      *p++ = vertical ? 'v' : 'h';
      w.end(put_int(p, sat_sum(int64_t{s.to} - s.from)));
      px = vertical ? x : s.to;
      py = vertical ? s.to : y;
    }
  };
  write(down, true);
  write(across, false);
  w.lit("\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.2\" stroke-opacity=\"0.85\"/>");
}

}  // namespace zq::plot
