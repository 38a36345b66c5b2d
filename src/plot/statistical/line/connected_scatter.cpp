#include "plot/statistical/line/connected_scatter.hpp"

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

std::string line_render_connected_scatter(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  const ValueRange r = set.range();
  const LineFrame f = line_frame_of(o, (set.multi ? 216 : 56), r, line_reserve(n, 140, 16048));
  ChartCanvas c;
  line_frame_begin(c, f);
  const LineGeometry g(f.plot_width, f.plot_height, n, r);
  const int32_t radius = o.marker_size >= 6 ? o.marker_size : 5;
  std::string width_text;
  push_fixed2(width_text, o.stroke_width);

  MarkWriter w(c.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    const uint32_t colour = line_series_colour(o, set.multi, k);
    w.lit("<polyline fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").text(width_text);
    w.lit("\" stroke-opacity=\"0.7\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    write_point_list(w, n, [&](size_t i) { return std::pair{g.x(i), g.y(line.at(i))}; });
    w.lit("\"/>");
    for (size_t i = 0; i < n; ++i) {
      w.lit("<circle cx=\"").i32(g.x(i)).lit("\" cy=\"").i32(g.y(line.at(i))).lit("\" r=\"").i32(radius);
      w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
    }
  }
  write_category_labels(w, set.labels, n, g, {});
  w.flush();
  if (set.multi) svg_write_legend(c, set.names(), o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
