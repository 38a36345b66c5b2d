// Every row as a Catmull-Rom curve through its axis crossings, written as
// cubic Bezier segments, over a wide faint halo, with markers.
#include "plot/statistical/parallel/smooth.hpp"

namespace zq::plot {

namespace {

// The curve's path data ("M x y C ..."), empty for fewer than two drawn
// values. The halo and the line of a row share it: it is formatted once.
void smooth_path_data(std::string& d, const ParallelRanges& r, std::span<const double> row) {
  d.clear();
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
  // A pair takes at most 3 + 2 x 24 + 1 bytes; the number writers may store
  // a few bytes past their end, which the slack covers.
  d.resize(k * 3 * 56 + 16);
  char* const start = d.data();
  char* q = parallel_put_pair(start, "M ", p[1].x, p[1].y);
  for (size_t i = 1; i < k; ++i) {
    const double c1x = (p[i + 1].x - p[i - 1].x) / 6 + p[i].x;
    const double c1y = (p[i + 1].y - p[i - 1].y) / 6 + p[i].y;
    const double c2x = p[i + 1].x - (p[i + 2].x - p[i].x) / 6;
    const double c2y = p[i + 1].y - (p[i + 2].y - p[i].y) / 6;
    q = parallel_put_pair(q, " C ", c1x, c1y);
    q = parallel_put_pair(q, ", ", c2x, c2y);
    q = parallel_put_pair(q, ", ", p[i + 1].x, p[i + 1].y);
  }
  d.resize(static_cast<size_t>(q - start));
}

// One path of a row around its path data.
void write_curve(MarkWriter& w, std::string_view d, uint32_t colour, double stroke_width, double stroke_opacity,
                 int32_t index, std::string_view label) {
  // parallel_put_stroke, through the buffer.
  parallel_open_row_mark(w, "path", index, index, label);
  w.lit(" fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").fixed2(stroke_width);
  w.lit("\" stroke-opacity=\"").fixed2(stroke_opacity).lit("\" stroke-linejoin=\"round\" d=\"");
  put_raw_text(w, d);
  w.lit("\"/>");
}

}  // namespace

void parallel_write_smooth_curves(std::string& out, const ParallelRanges& r, std::span<const double> row,
                                  uint32_t colour, double stroke_width, double stroke_opacity, int32_t index,
                                  std::string_view label) {
  std::string d;
  smooth_path_data(d, r, row);
  if (d.empty()) return;
  MarkWriter w(out);
  write_curve(w, d, colour, stroke_width, stroke_opacity, index, label);
}

html::PageText parallel_render_smooth(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r, 260);
  std::string& out = page.out;
  parallel_write_axes(out, o, *r);
  parallel_write_rows(page, *r, r->axis_count + 2, (r->axis_count + 2) * 200, [&](std::string& part, size_t i) {
    // Both curves share the path data and the markers the points: each is
    // formatted once per row.
    thread_local std::string d;
    thread_local ParallelRowText text;
    smooth_path_data(d, *r, o.series[i]);
    text.build(*r, o.series[i]);
    const uint32_t c = parallel_colour(o, i);
    const int32_t idx = parallel_index(i);
    MarkWriter w(part);
    if (!d.empty()) {
      write_curve(w, d, c, 4.0, 0.12, idx, o.series_names[i]);
      write_curve(w, d, c, 1.8, 0.75, idx, o.series_names[i]);
    }
    parallel_write_markers(w, text, c, 3.0, 0.85, idx, idx);
  });
  parallel_write_series_legend(page, o, *r);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
