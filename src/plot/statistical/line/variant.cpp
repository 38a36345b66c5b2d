/*
 * Turns a style word into a style number and a style number into a page, both through the one
 * style table. The other two functions are adapters: they copy the shared record into the options
 * of the multi-line and the default line chart and let those draw.
 */
#include "plot/statistical/line/variant.hpp"

#include "plot/default/line.hpp"
#include "plot/statistical/multiline/multiline.hpp"

namespace zq::plot {

uint8_t line_parse_variant(std::string_view word) { return kLineStyles.parse(word); }

std::string line_render_variant(const LineOptions& o) { return kLineStyles.render(o.style, o); }

std::string line_render_multi(const LineOptions& o) {
  MultilineOptions m;
  m.title = o.title;
  m.x_label = o.x_label;
  m.y_label = o.y_label;
  m.sort_order = o.sort_order;
  m.hover_items = o.hover_items;
  // The multi-line chart takes its point labels from x_labels, whereas the basic one below takes
  // labels.
  m.labels = o.x_labels;
  m.series = o.series;
  m.palette = o.palette;
  m.width = o.width;
  m.height = o.height;
  m.gridlines = o.gridlines;
  m.show_points = o.show_points;
  m.view_margin = o.view_margin;
  return line_render_multiline(m);
}

std::string line_render_basic(const LineOptions& o) {
  LineInput in;
  in.title = o.title;
  in.labels = o.labels;
  in.values = o.values;
  in.width = o.width;
  in.height = o.height;
  in.hover_items = o.hover_items;
  // Zero means no colour was given, so the default goes in here.
  in.color = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  in.x_label = o.x_label;
  in.y_label = o.y_label;
  in.gridlines = o.gridlines;
  in.show_points = o.show_points;
  in.sort_order = o.sort_order;
  in.margin = o.view_margin;
  return line_render_default(in);
}

}  // namespace zq::plot
