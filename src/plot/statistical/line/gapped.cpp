/*
 * Breaks each series into runs of finite values whose neighbours lie close enough together, and
 * writes one polyline per run, so a hole in the data stays a hole in the line. The renderer
 * resolves the options into a series set, opens a page that supplies the geometry, and writes its
 * marks to that page's canvas until the page is finished. Lines and circles read the same cut-down
 * view of the values.
 */
#include "plot/statistical/line/gapped.hpp"

#include <cmath>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

std::vector<std::pair<size_t, size_t>> gapped_segments(std::span<const double> v, double threshold) {
  std::vector<std::pair<size_t, size_t>> segments;
  // NaN, the default threshold, turns the jump test off, so that only non-finite values break the
  // line.
  const bool limited = std::isfinite(threshold);
  const size_t m = v.size();
  size_t p = 0;
  while (p < m) {
    // Taking s and stepping p together means the loop moves on even when v[s] is skipped. With
    // values 1, 2, 9, 10 and threshold 3, the jump of 7 ends the first run and the result is [0,
    // 2) and [2, 4). A jump equal to the threshold does not break.
    const size_t s = p++;
    if (!std::isfinite(v[s])) continue;
    while (p < m && std::isfinite(v[p]) && !(limited && std::fabs(v[p] - v[p - 1]) > threshold)) ++p;
    if (p - s >= 2) segments.emplace_back(s, p);
  }
  return segments;
}

std::string line_render_gapped(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  if (set.n < 2) return {};
  LineStylePage page(o, set, set.range(), 216, 100);
  const LineGeometry& g = page.geometry;
  MarkWriter w(page.canvas.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    const uint32_t colour = line_series_colour(o, set.multi, k);
    // Lines stop at the last point, as the circles do: values past the
    // labels would otherwise run on outside the plot.
    const std::span<const double> drawn = line.values.first(std::min(line.values.size(), set.n));
    for (const auto& [start, end] : gapped_segments(drawn, o.gap_threshold)) {
      open_line_mark(w, "polyline", page.mark(k, drawn.subspan(start, end - start))).lit("fill=\"none\" stroke=\"#");
      w.hex6(colour).lit("\" stroke-width=\"").text(page.width_text);
      w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
      write_point_list(w, end - start, [&](size_t i) { return std::pair{g.x(start + i), g.y(drawn[start + i])}; });
      w.lit("\"/>");
    }
    if (!o.show_points) continue;
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (!std::isfinite(drawn[i])) continue;
      // The index counts skipped values too: with n = 5, point 1 of series 2 is 11 whatever gaps
      // come before it.
      open_point_mark(w, legend_series_index(k), k * set.n + i, drawn[i], set.multi ? line.name : "", page.label(i),
                      g.x(i), g.y(drawn[i]));
      w.lit("r=\"").i32(o.marker_size);
      w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
    }
  }
  return page.finish(w, o.palette);
}

}  // namespace zq::plot
