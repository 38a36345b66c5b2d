/*
 * Draws each series as a translucent polyline and then one circle per point on top of it. The
 * series set is resolved first, the page writes its frame in the constructor, the marks follow
 * through one writer, and finish() adds labels and legend.
 */
#include "plot/statistical/line/connected_scatter.hpp"

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

std::string line_render_connected_scatter(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  // The step between points divides by n - 1, so one point cannot be mapped.
  if (set.n < 2) return {};
  LineStylePage page(o, set, set.range(), 216, 140);
  const LineGeometry& g = page.geometry;
  const int32_t radius = o.marker_size >= 6 ? o.marker_size : 5;
  MarkWriter w(page.canvas.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    const uint32_t colour = line_series_colour(o, set.multi, k);
    // Every mark carries its series (the legend of multi-series mode toggles
    // it) and its own card.
    open_line_mark(w, "polyline", page.mark(k, line.values)).lit("fill=\"none\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"").text(page.width_text);
    w.lit("\" stroke-opacity=\"0.7\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    write_point_list(w, set.n, [&](size_t i) { return std::pair{g.x(i), g.y(line.at(i))}; });
    w.lit("\"/>");
    for (size_t i = 0; i < set.n; ++i) {
      // Point indexes run on across the series: with 6 points, point 2 of the second series gets 1
      // * 6 + 2 = 8.
      open_point_mark(w, legend_series_index(k), k * set.n + i, line.at(i), set.multi ? line.name : "", page.label(i),
                      g.x(i), g.y(line.at(i)));
      w.lit("r=\"").i32(radius);
      w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
    }
  }
  return page.finish(w, o.palette);
}

}  // namespace zq::plot
