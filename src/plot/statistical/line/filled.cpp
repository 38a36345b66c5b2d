#include "plot/statistical/line/filled.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {

// " L x y" (room: 60 bytes).
char* put_path_point(char* p, int32_t x, int32_t y) {
  p = put_lit(p, " L ");
  p = put_int(p, x);
  *p++ = ' ';
  return put_int(p, y);
}

// With stacking the bands lie on the running sums, so the range takes them
// too (a non-finite value adds nothing) and every band stays in the plot.
ValueRange filled_range(const LineSeriesSet& set, bool stack) {
  ValueRangeFold fold;
  for (const LineSeries& l : set.lines) fold.add(l.values);
  if (stack) {
    for (size_t i = 0; i < set.n; ++i) {
      double sum = 0.0;
      for (const LineSeries& l : set.lines) {
        const double v = l.at(i);
        if (std::isfinite(v)) sum += v;
        fold.add(sum);
      }
    }
  }
  return fold.range();
}

}  // namespace

std::string line_render_filled(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  const ValueRange r = filled_range(set, o.stack_fill);
  const LineFrame f = line_frame_of(o, (set.multi ? 216 : 56), r, line_reserve(n, 120, 16048));
  ChartCanvas c;
  line_frame_begin(c, f);
  const LineGeometry g(f.plot_width, f.plot_height, n, r);
  const int32_t zero = g.y(0.0);
  const int32_t hundredths = sat_i32(100.0 * std::clamp(o.fill_opacity, 0.0, 1.0));  // NaN gives 0
  std::string opacity_text;
  push_int(opacity_text, hundredths / 100);
  opacity_text.push_back('.');
  opacity_text.push_back(static_cast<char>('0' + hundredths % 100 / 10));
  opacity_text.push_back(static_cast<char>('0' + hundredths % 10));
  std::string width_text;
  push_fixed2(width_text, o.stroke_width);

  std::vector<int32_t> lower(n, zero), heights(n);
  MarkWriter w(c.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    for (size_t i = 0; i < n; ++i) {
      const double v = line.at(i);
      heights[i] = o.stack_fill ? sat_sum(int64_t{lower[i]} - sat_i32(f.plot_height * v / r.span)) : g.y(v);
    }
    const uint32_t colour = line_series_colour(o, set.multi, k);
    w.lit("<path fill=\"#").hex6(colour).lit("\" fill-opacity=\"").text(opacity_text);
    w.lit("\" stroke=\"none\" d=\"M ").i32(kLineLeft).lit(" ").i32(lower[0]);
    for (size_t i = 0; i < n; ++i) w.end(put_path_point(w.begin(60), g.x(i), heights[i]));
    for (size_t i = n; i-- > 0;) w.end(put_path_point(w.begin(60), g.x(i), lower[i]));
    w.lit(" Z\"/>");
    w.lit("<polyline fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").text(width_text);
    w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    write_point_list(w, n, [&](size_t i) { return std::pair{g.x(i), heights[i]}; });
    w.lit("\"/>");
    std::swap(lower, heights);
  }
  write_category_labels(w, set.labels, n, g, {});
  w.flush();
  if (set.multi) svg_write_legend(c, set.names(), o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
