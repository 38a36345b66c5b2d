#include "plot/statistical/line/dashed.hpp"

#include <array>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {
constexpr std::array<std::string_view, 5> kDashCycle = {"8,4", "2,3", "10,3,2,3", "6,2", "1,3"};
}  // namespace

std::string line_render_dashed(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  const ValueRange r = set.range();
  const LineFrame f = line_frame_of(o, (set.multi ? 216 : 56), r, line_reserve(n, 100, 16048));
  ChartCanvas c;
  line_frame_begin(c, f);
  const LineGeometry g(f.plot_width, f.plot_height, n, r);
  const bool one_pattern = !o.dash_pattern.empty() && o.dash_pattern != "auto";
  std::string width_text;
  push_fixed2(width_text, o.stroke_width);

  MarkWriter w(c.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    w.lit("<polyline fill=\"none\" stroke=\"#").hex6(line_series_colour(o, set.multi, k));
    w.lit("\" stroke-width=\"").text(width_text).lit("\" stroke-dasharray=\"");
    w.xml(one_pattern ? o.dash_pattern : kDashCycle[k % kDashCycle.size()]);
    w.lit("\" stroke-linecap=\"round\" points=\"");
    write_point_list(w, n, [&](size_t i) { return std::pair{g.x(i), g.y(line.at(i))}; });
    w.lit("\"/>");
  }
  write_category_labels(w, set.labels, n, g, {});
  w.flush();
  if (set.multi) svg_write_legend(c, set.names(), o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
