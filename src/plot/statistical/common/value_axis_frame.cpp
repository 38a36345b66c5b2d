#include "plot/statistical/common/value_axis_frame.hpp"

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

ChartCanvas begin_value_axis_frame(const ValueAxisFrame& f) {
  ChartCanvas c;
  canvas_begin(c, f.title, capped_reserve(f.rows, f.row_bytes, 16048) + f.text_bytes);
  c.width = f.width;
  c.height = f.height;
  c.plot_left = 132;
  c.plot_top = 38;
  c.plot_width = sat_sum(int64_t{f.width} - 152);
  c.plot_height = sat_sum(int64_t{f.height} - 90);
  svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  const int32_t centre = sat_sum(int64_t{c.plot_left} + c.plot_width / 2);
  svg_write_title(c.out, f.title, centre, 26);
  svg_write_x_ticks(c, 6, f.min, f.max, f.gridlines);
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, f.x_label, centre, sat_sum(int64_t{f.height} - 4));
  svg_write_y_label(c.out, f.y_label, 14, c.plot_top, c.plot_height);
  return c;
}

void svg_write_category_label(ChartCanvas& c, int32_t y, std::string_view label, size_t cut) {
  c.out.append("<text x=\"");
  push_int(c.out, sat_sum(int64_t{c.plot_left} - 6));
  c.out.append("\" y=\"");
  push_int(c.out, sat_sum(int64_t{y} + 3));
  c.out.append("\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#374151\">");
  append_xml_escaped(c.out, cut_to_bytes(label, cut));
  c.out.append("</text>");
}

}  // namespace zq::plot
