#include "plot/statistical/bar/frame.hpp"

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

BarFrame bar_frame_titled(std::string_view title, std::string_view x_label, std::string_view y_label, int32_t width,
                          int32_t height) {
  BarFrame f;
  f.title = title;
  f.x_label = x_label;
  f.y_label = y_label;
  f.width = width;
  f.height = height;
  return f;
}

BarFrame bar_frame_of(const BarOptions& o, int32_t width_cut, int32_t height_cut, double tick_max) {
  BarFrame f = bar_frame_titled(o.title, o.x_label, o.y_label, o.width, o.height);
  f.left = 56;
  f.top = 42;
  f.plot_width = px_add(o.width, -int64_t{width_cut});
  f.plot_height = px_add(o.height, -int64_t{height_cut});
  f.tick_max = tick_max;
  f.gridlines = o.gridlines;
  return f;
}

std::vector<std::string_view> series_name_views(std::span<const SeriesRecord> series) {
  std::vector<std::string_view> names;
  names.reserve(series.size());
  for (const SeriesRecord& s : series) names.push_back(s.name);
  return names;
}

void write_stack_piece(MarkWriter& w, size_t series, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t corner_radius, uint32_t colour) {
  open_series_rect(w, series).lit("x=\"").i32(x).lit("\" y=\"").i32(y);
  w.lit("\" width=\"").i32(width).lit("\" height=\"").i32(height);
  if (corner_radius > 0) w.lit("\" rx=\"").i32(corner_radius);
  w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"0.5\"/>");
}

void write_category_caption(MarkWriter& w, int32_t x, int32_t y, std::string_view label) {
  w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y);
  w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#475569\">");
  w.xml(label).lit("</text>");
}

void bar_frame_begin(ChartCanvas& c, const BarFrame& f, size_t reserve) {
  c.width = f.width;
  c.height = f.height;
  c.plot_left = f.left;
  c.plot_top = f.top;
  c.plot_width = f.plot_width;
  c.plot_height = f.plot_height;
  canvas_begin(c, f.title, reserve);
  svg_open_with_plot_area(c.out, f.width, f.height, f.left, f.top, f.plot_width, f.plot_height);
  const int32_t mid = px_add(f.left, f.plot_width / 2);
  svg_write_title(c.out, f.title, mid, 26);
  if (f.value_axis_horizontal) svg_write_x_ticks(c, f.tick_count, f.tick_min, f.tick_max, f.gridlines);
  else svg_write_y_ticks(c, f.tick_count, f.tick_min, f.tick_max, f.gridlines);
  svg_write_axes(c.out, f.left, f.top, f.plot_width, f.plot_height);
  svg_write_x_label(c.out, f.x_label, mid, px_add(f.height, -4));
  svg_write_y_label(c.out, f.y_label, 14, f.top, f.plot_height);
}

}  // namespace zq::plot
