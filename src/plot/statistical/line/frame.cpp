#include "plot/statistical/line/frame.hpp"

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

std::vector<LineSeries> line_series_of(std::span<const SeriesRecord> records) {
  std::vector<LineSeries> lines;
  lines.reserve(records.size());
  for (const SeriesRecord& r : records) lines.push_back({r.name, r.values});
  return lines;
}

LineSeriesSet line_series_set(const LineOptions& o) {
  LineSeriesSet set;
  if (!o.series.empty()) {
    set.multi = true;
    set.n = o.x_labels.size();
    set.labels = o.x_labels;
    set.lines = line_series_of(o.series);
  } else {
    set.n = std::min(o.labels.size(), o.values.size());
    set.labels = o.labels;
    set.lines.push_back({std::string_view(), o.values});
  }
  return set;
}

LineSeriesSet single_series_set(const LineOptions& o) {
  LineOptions single = o;
  single.series = {};
  return line_series_set(single);
}

ValueRange LineSeriesSet::range() const {
  ValueRangeFold fold;
  for (const LineSeries& l : lines) fold.add(l.values);
  return fold.range();
}

std::vector<std::string_view> LineSeriesSet::names() const {
  std::vector<std::string_view> out;
  out.reserve(lines.size());
  for (const LineSeries& l : lines) out.push_back(l.name);
  return out;
}

uint32_t line_series_colour(const LineOptions& o, bool multi, size_t k) {
  return multi ? palette_colour(o.palette, k) : colour_or_default(o.color_hex);
}

LineFrame line_frame_of(const LineOptions& o, int32_t right_margin, ValueRange range, size_t reserve) {
  LineFrame f;
  f.title = o.title;
  f.width = o.width;
  f.height = o.height;
  f.plot_width = sat_sum(int64_t{o.width} - right_margin);
  f.plot_height = sat_sum(int64_t{o.height} - 94);
  f.range = range;
  f.gridlines = o.gridlines;
  f.x_label = o.x_label;
  f.y_label = o.y_label;
  f.reserve = reserve;
  return f;
}

LineFrame series_chart_frame(std::string_view title, int32_t width, int32_t height, ValueRange range,
                             bool gridlines, std::string_view x_label, std::string_view y_label) {
  LineFrame f;
  f.title = title;
  f.width = width;
  f.height = height;
  f.plot_width = sat_sum(int64_t{width} - 216);
  f.plot_height = sat_sum(int64_t{height} - 94);
  f.range = range;
  f.gridlines = gridlines;
  f.light_grid = true;
  f.x_label = x_label;
  f.y_label = y_label;
  return f;
}

void line_frame_begin(ChartCanvas& c, const LineFrame& f) {
  c.width = f.width;
  c.height = f.height;
  c.plot_left = kLineLeft;
  c.plot_top = kLineTop;
  c.plot_width = f.plot_width;
  c.plot_height = f.plot_height;
  canvas_begin(c, f.title, f.reserve);
  svg_open_with_plot_area(c.out, f.width, f.height, kLineLeft, kLineTop, f.plot_width, f.plot_height);
  const int32_t mid = sat_sum(int64_t{f.plot_width / 2} + kLineLeft);
  svg_write_title(c.out, f.title, mid, 26);
  if (!f.filters.empty()) svg_write_glow_defs(c.out, f.filters);
  if (f.light_grid) svg_write_y_ticks_light_grid(c, 6, f.range.lo, f.range.hi, f.gridlines);
  else svg_write_y_ticks(c, 6, f.range.lo, f.range.hi, f.gridlines);
  svg_write_axes(c.out, kLineLeft, kLineTop, f.plot_width, f.plot_height);
  svg_write_x_label(c.out, f.x_label, mid, sat_sum(int64_t{f.height} - 4));
  svg_write_y_label(c.out, f.y_label, 14, kLineTop, f.plot_height);
}

void write_category_labels(MarkWriter& w, std::span<const std::string> labels, size_t n, const LineGeometry& g,
                           int32_t width, const CategoryLabelStyle& style) {
  const size_t step = style.thinned ? thinning_step(n, 12) : 1;
  const int32_t y = sat_sum(int64_t{g.bottom()} + 14);
  for (size_t i = 0; i < n && i < labels.size(); i += step) {
    const int32_t x = g.x(i);
    const std::string_view label = cut_to_bytes(labels[i], style.cut_bytes);
    w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"");
    w.text(centred_anchor(x, label, style.font_size, width));
    w.lit("\" font-family=\"Arial,sans-serif\" font-size=\"").i32(style.font_size).lit("\" fill=\"#6b7280\"");
    if (style.with_class) w.lit(" class=\"zq-xt\"");
    w.lit(">").xml(label).lit("</text>");
  }
}

LineStylePage::LineStylePage(const LineOptions& o, const LineSeriesSet& lines, ValueRange range,
                             int32_t multi_margin, size_t bytes_per_point, std::span<const GlowFilter> filters)
    : options(o),
      set(lines),
      frame(line_frame_of(o, lines.multi ? multi_margin : 56, range, line_reserve(lines.n, bytes_per_point, 16048))),
      geometry(frame.plot_width, frame.plot_height, lines.n, range) {
  frame.filters = filters;
  line_frame_begin(canvas, frame);
  push_fixed2(width_text, o.stroke_width);
}

std::string LineStylePage::finish(MarkWriter& w, std::span<const uint32_t> legend_palette, CategoryLabelStyle labels) {
  write_category_labels(w, set.labels, set.n, geometry, frame.width, labels);
  w.flush();
  if (set.multi) svg_write_legend(canvas, set.names(), legend_palette, options.legend_position);
  return canvas_finish(canvas, "[]");
}

}  // namespace zq::plot
