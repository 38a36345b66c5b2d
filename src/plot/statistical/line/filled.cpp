/*
 * Draws each series as a translucent closed area followed by its line. Two pixel rows, the lower
 * and the upper edge, carry the state from series to series: with stacking, the upper edge of one
 * becomes the lower edge of the next. The value range is therefore folded over the running sums
 * too, before the page fixes its axis.
 */
#include "plot/statistical/line/filled.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {

// With stacking the bands lie on the running sums, so the range takes them
// too (a non-finite value adds nothing) and every band stays in the plot.
ValueRangeFold filled_range(const LineSeriesSet& set, bool stack) {
  // Stacked values 3 and 5 at one point add 3, 5 and the sums 3 and 8, so the axis has to reach 8.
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
  return fold;
}

}  // namespace

std::string line_render_filled(const LineOptions& o) {
  const LineSeriesSet set = line_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  LineStylePage page(o, set, filled_range(set, o.stack_fill), 216, 120, {}, o.stack_fill);
  const LineGeometry& g = page.geometry;
  const int32_t hundredths = sat_i32(100.0 * std::clamp(o.fill_opacity, 0.0, 1.0));  // NaN gives 0
  std::string opacity_text;
  // Written digit by digit with two decimals: 45 gives "0.45" and 100 gives "1.00".
  push_int(opacity_text, hundredths / 100);
  opacity_text.push_back('.');
  opacity_text.push_back(static_cast<char>('0' + hundredths % 100 / 10));
  opacity_text.push_back(static_cast<char>('0' + hundredths % 10));

  std::vector<int32_t> lower(n, g.y(0.0)), heights(n);
  MarkWriter w(page.canvas.out);
  for (size_t k = 0; k < set.lines.size(); ++k) {
    const LineSeries& line = set.lines[k];
    for (size_t i = 0; i < n; ++i) {
      const double v = line.at(i);
      // Pixel rows grow downwards, so a positive value is subtracted. With a plot 300 px high and
      // a span of 10, a value of 2 lifts the edge by 60 px, from row 300 to 240. NaN lifts it by
      // 0, in step with the sums of the range.
      heights[i] = o.stack_fill ? sat_sum(int64_t{lower[i]} - sat_i32(g.plot_height * v / g.range.span)) : g.y(v);
    }
    const uint32_t colour = line_series_colour(o, set.multi, k);
    open_line_mark(w, "path", page.mark(k, line.values)).lit("fill=\"#").hex6(colour);
    w.lit("\" fill-opacity=\"").text(opacity_text);
    w.lit("\" stroke=\"none\" d=\"M ").i32(g.left).lit(" ").i32(lower[0]);
    for (size_t i = 0; i < n; ++i) w.end(put_path_point(w.begin(60), g.x(i), heights[i]));
    // The lower edge is walked backwards to close the outline without crossing it; the test comes
    // before the decrement because the index is unsigned.
    for (size_t i = n; i-- > 0;) w.end(put_path_point(w.begin(60), g.x(i), lower[i]));
    w.lit(" Z\"/>");
    // The line takes a mark of its own, so each series uses two card indexes.
    open_line_mark(w, "polyline", page.mark(k, line.values)).lit("fill=\"none\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"").text(page.width_text);
    w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    write_point_list(w, n, [&](size_t i) { return std::pair{g.x(i), heights[i]}; });
    w.lit("\"/>");
    std::swap(lower, heights);
  }
  return page.finish(w, o.palette);
}

}  // namespace zq::plot
