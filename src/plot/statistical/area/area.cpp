#include "plot/statistical/area/area.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/line/frame.hpp"
#include "plot/statistical/line/series_chart.hpp"

namespace zq::plot {

namespace {

// " Lx,y" (room: 50 bytes).
char* put_vertex(char* p, int32_t x, int32_t y) {
  p = put_lit(p, " L");
  p = put_int(p, x);
  *p++ = ',';
  return put_int(p, y);
}

}  // namespace

std::string area_render(const AreaOptions& o) {
  const size_t n = o.labels.size();
  const size_t m = o.series.size();
  if (n < 2 || m == 0) return {};
  const std::vector<size_t> order = series_sort_order(o.series, o.sort_order);
  std::vector<LineSeries> lines;
  lines.reserve(m);
  for (size_t k : order) lines.push_back({o.series[k].name, o.series[k].values});

  // The height drawn for series k at point i: its value, or when stacked the
  // running sum on its own side of the zero line: positive values pile up
  // from 0, negative ones down from it (a NaN adds nothing, above).
  // The band under it is the sum before it on that side.
  // Both tables are written whole before they are read.
  std::unique_ptr<double[]> sums, bases;
  ValueRangeFold fold;
  if (o.stacked) {
    size_t cells = 0;
    if (__builtin_mul_overflow(m, n, &cells)) throw std::bad_alloc();
    sums = std::make_unique_for_overwrite<double[]>(cells);
    bases = std::make_unique_for_overwrite<double[]>(cells);
    for (size_t i = 0; i < n; ++i) {
      double up = 0.0, down = 0.0;
      for (size_t k = 0; k < m; ++k) {
        const double v = lines[k].at(i);
        const size_t at = k * n + i;
        if (v < 0.0) {
          bases[at] = down;
          if (std::isfinite(v)) down += v;
          sums[at] = down;
        } else {
          bases[at] = up;
          if (v > 0.0) up += v;
          sums[at] = up;
        }
      }
      fold.add(up);
      fold.add(down);
    }
  } else {
    for (const LineSeries& l : lines) fold.add(l.values);
  }
  const auto height_of = [&](size_t k, size_t i) { return o.stacked ? sums[k * n + i] : lines[k].at(i); };

  size_t points;
  if (__builtin_mul_overflow(n, m, &points)) points = SIZE_MAX;
  LineFrame f = series_chart_frame(o.title, o.width, o.height, fold, o.gridlines, o.x_label, o.y_label, o.view_margin);
  f.reserve = line_reserve(points, 72, 16048);
  f.stacked = o.stacked;
  f.legend = true;
  ChartCanvas c;
  line_frame_begin(c, f);
  const LineGeometry g = line_geometry(f, n);
  const int32_t ph = f.plot_height;
  // The value's share of the axis clamped to [0, 1]; a NaN stays NaN and
  // lands on the plot top.
  const auto y_of = [&](double v) {
    return sat_sum(int64_t{f.top} + sat_i32(ph * (1.0 - std::clamp(f.axis.fraction(v), 0.0, 1.0))));
  };
  const int32_t zero = y_of(0.0);

  MarkWriter w(c.out);
  for (size_t k = m; k-- > 0;) {
    const uint32_t colour = palette_colour(o.palette, k);
    open_line_mark(w, "path", {k, m * n + k, lines[k].name, lines[k].values.first(std::min(lines[k].values.size(), n))});
    w.lit("d=\"M").i32(g.left).lit(",").i32(zero);
    for (size_t i = 0; i < n; ++i) w.end(put_vertex(w.begin(50), g.x(i), y_of(height_of(k, i))));
    if (!o.stacked || k == 0) {
      w.end(put_vertex(w.begin(50), g.x(n - 1), zero));
      w.lit(" Z");
    } else {
      for (size_t i = n; i-- > 0;) w.end(put_vertex(w.begin(50), g.x(i), y_of(bases[k * n + i])));
    }
    w.lit("\" fill=\"#").hex6(colour).lit("\" fill-opacity=\".35\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"1.5\"/>");
  }
  const size_t circle_step = thinning_step(n, 30);
  for (size_t k = 0; k < m; ++k) {
    const uint32_t colour = palette_colour(o.palette, k);
    for (size_t i = 0; i < n; i += circle_step) {
      w.lit("<circle data-series=\"").end(put_u64(w.begin(24), k));
      w.lit("\" data-idx=\"").end(put_u64(w.begin(24), k * n + i));
      w.lit("\" data-y=\"");
      if (f.axis.kept) push_kept_data_value(w.out(), lines[k].at(i));
      else push_data_value(w.out(), lines[k].at(i));
      w.lit("\" data-lbl=\"").xml(lines[k].name);
      w.lit("\" cx=\"").i32(g.x(i)).lit("\" cy=\"").i32(y_of(height_of(k, i))).lit("\" r=\"2.5\" fill=\"#");
      w.hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\".8\" opacity=\"0\"/>");
    }
  }
  write_category_labels(w, o.labels, n, g, o.width, {.font_size = 8, .cut_bytes = 12}, series_chart_label_bottom(o));
  // Named series only: an unnamed one (a single `values` list) has nothing
  // to say in a legend.
  std::vector<std::string_view> names;
  names.reserve(m);
  for (const LineSeries& l : lines) names.push_back(l.name);
  const LegendLayout at = series_chart_legend(o, names, 9, 0.0);
  // The entries in the tick font and the legend's dark form on every page.
  const StyleRecord& style = style_record();
  const TextLook legend_look(style.tick.font, style.legend.ink.dark);
  for (size_t k = 0; k < at.shown; ++k) {
    if (names[k].empty()) continue;
    const int32_t x = at.x(k), y = at.y(k);
    w.lit("<g data-legend=\"1\" data-series=\"").end(put_u64(w.begin(24), k));
    w.lit("\"><rect x=\"").i32(x).lit("\" y=\"").i32(y);
    w.lit("\" width=\"12\" height=\"12\" rx=\"2\" fill=\"#").hex6(palette_colour(o.palette, k));
    w.lit("\" fill-opacity=\".5\"/><text x=\"").i32(sat_sum(int64_t{x} + 16)).lit("\" y=\"").i32(sat_sum(int64_t{y} + 10));
    w.lit("\"");
    put_raw_text(w, legend_look.spaced());
    w.lit(">");
    write_cut_label(w, names[k], 18);
    w.lit("</text></g>");
  }
  w.flush();
  svg_write_legend_more(c.out, at, names, 10, 9);
  return canvas_finish(c, series_hover_json(o.hover_items, order, n));
}

}  // namespace zq::plot
