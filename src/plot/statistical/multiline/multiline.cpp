/*
 * Draws several series as polylines over shared category labels. The value range is folded over
 * all series first, because the frame and the geometry derive from it; then come labels, lines
 * with their markers, and the legend. `order` maps a drawing position to a series, and position,
 * not the series' place in the input, decides colour, mark number and legend row.
 */
#include "plot/statistical/multiline/multiline.hpp"

#include <cmath>
#include <vector>

#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/line/frame.hpp"
#include "plot/statistical/line/series_chart.hpp"

namespace zq::plot {

std::string line_render_multiline(const MultilineOptions& o) {
  const size_t n = o.labels.size();
  const size_t m = o.series.size();
  if (n < 2 || m == 0) return {};
  const std::vector<size_t> order = series_sort_order(o.series, o.sort_order);
  ValueRangeFold fold;
  for (const SeriesRecord& s : o.series) fold.add(s.values);
  size_t points;
  // The product only sizes the buffer, so an overflow saturates instead of wrapping to a small
  // number.
  if (__builtin_mul_overflow(n, m, &points)) points = SIZE_MAX;
  LineFrame f = series_chart_frame(o.title, o.width, o.height, fold, o.gridlines, o.x_label, o.y_label, o.view_margin);
  f.reserve = line_reserve(points, 96, 16048);
  f.legend = true;
  ChartCanvas c;
  line_frame_begin(c, f);
  const LineGeometry g = line_geometry(f, n);
  // A non-finite value sits on the bottom of the plot.
  const auto y_of = [&](double v) { return std::isfinite(v) ? g.y(v) : g.bottom(); };

  MarkWriter w(c.out);
  write_category_labels(w, o.labels, n, g, o.width, {.font_size = 8, .cut_bytes = 12},
                        series_chart_label_bottom(o));
  const size_t marker_step = thinning_step(n, 20);
  for (size_t s = 0; s < m; ++s) {
    const SeriesRecord& rec = o.series[order[s]];
    const LineSeries line{rec.name, rec.values};
    const uint32_t colour = palette_colour(o.palette, s);
    // Line numbers follow on from the marker numbers s * n + j: 3 series of 12 labels use 0 to 35
    // for markers and 36 to 38 for lines. Values past the last label are cut off.
    open_line_mark(w, "polyline", {s, m * n + s, rec.name, line.values.first(std::min(line.values.size(), n))});
    w.lit("fill=\"none\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"");
    write_point_list(w, n, [&](size_t i) { return std::pair{g.x(i), y_of(line.at(i))}; });
    w.lit("\"/>");
    if (!o.show_points) continue;
    // A step of 3 over 12 labels marks 0, 3, 6 and 9; the line itself still uses all points.
    for (size_t j = 0; j < n; j += marker_step) {
      const double v = line.at(j);
      w.lit("<circle data-series=\"").end(put_u64(w.begin(24), s));
      w.lit("\" data-idx=\"").end(put_u64(w.begin(24), s * n + j));
      w.lit("\" data-y=\"").end(put_data_value(w.begin(kDataValueRoom), v));
      w.lit("\" data-lbl=\"").xml(line.name);
      w.lit("\" cx=\"").i32(g.x(j)).lit("\" cy=\"").i32(y_of(v)).lit("\" r=\"3\" fill=\"#").hex6(colour);
      w.lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
    }
  }
  // The legend appends to c.out directly, so the buffered marks have to be there first.
  w.flush();
  std::vector<std::string_view> names;
  names.reserve(m);
  // Drawing order again, to match the colours taken by s above.
  for (size_t s = 0; s < m; ++s) names.push_back(o.series[order[s]].name);
  const LegendLayout at = series_chart_legend(o, names, 10);
  const std::vector<std::string> shown =
      legend_names_apart(names, 18, static_cast<double>(int64_t{o.width} - at.x0 - 16));
  for (size_t s = 0; s < at.shown; ++s)
    svg_write_legend_entry(c.out, legend_series_index(s), names[s], shown[s], palette_colour(o.palette, s), at.x(s),
                           at.y(s));
  svg_write_legend_more(c.out, at, names);
  // Marks are numbered by drawing position, so the hover data needs `order` and n as well.
  return canvas_finish(c, series_hover_json(o.hover_items, order, n));
}

}  // namespace zq::plot
