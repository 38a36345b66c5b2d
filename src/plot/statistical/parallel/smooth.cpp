// Every row as a Catmull-Rom curve through its axis crossings, written as
// cubic Bezier segments, over a wide faint halo, with markers.
#include "plot/statistical/parallel/smooth.hpp"

namespace zq::plot {

void parallel_write_smooth_curves(std::string& out, const ParallelRanges& r, std::span<const double> row,
                                  uint32_t colour, double stroke_width, double stroke_opacity, int32_t index,
                                  std::string_view label) {
  const size_t k = r.drawn(row);
  if (k <= 1) return;
  // The crossings with each end point repeated, so the end segments have
  // neighbours on both sides.
  thread_local std::vector<ParallelPoint> p;  // one per thread: rows run over the pool
  p.clear();
  p.reserve(k + 2);
  p.push_back({r.point_x(0), r.point_y(0, row[0])});
  for (size_t j = 0; j < k; ++j) p.push_back({r.point_x(j), r.point_y(j, row[j])});
  p.push_back(p.back());
  parallel_open_row_mark(out, "path", index, index, label);
  parallel_put_stroke(out, colour, stroke_width, stroke_opacity);
  out.append(" stroke-linejoin=\"round\" d=\"");
  parallel_push_pair(out, "M ", p[1].x, p[1].y);
  for (size_t i = 1; i < k; ++i) {
    const double c1x = (p[i + 1].x - p[i - 1].x) / 6 + p[i].x;
    const double c1y = (p[i + 1].y - p[i - 1].y) / 6 + p[i].y;
    const double c2x = p[i + 1].x - (p[i + 2].x - p[i].x) / 6;
    const double c2y = p[i + 1].y - (p[i + 2].y - p[i].y) / 6;
    parallel_push_pair(out, " C ", c1x, c1y);
    parallel_push_pair(out, ", ", c2x, c2y);
    parallel_push_pair(out, ", ", p[i + 1].x, p[i + 1].y);
  }
  out.append("\"/>");
}

html::PageText parallel_render_smooth(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r, 260);
  std::string& out = page.out;
  parallel_write_axes(out, o, *r);
  parallel_write_rows(page, *r, r->axis_count + 2, (r->axis_count + 2) * 200, [&](std::string& part, size_t i) {
    const uint32_t c = parallel_colour(o, i);
    const int32_t idx = parallel_index(i);
    parallel_write_smooth_curves(part, *r, o.series[i], c, 4.0, 0.12, idx, o.series_names[i]);
    parallel_write_smooth_curves(part, *r, o.series[i], c, 1.8, 0.75, idx, o.series_names[i]);
    parallel_write_markers(part, *r, o.series[i], c, 3.0, 0.85, idx);
  });
  parallel_write_series_legend(out, o, *r);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
