#include "plot/statistical/dumbbell/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::optional<DumbbellRows> dumbbell_order_rows(const DumbbellOptions& o) {
  const size_t n = std::min({o.labels.size(), o.start_values.size(), o.end_values.size()});
  if (n == 0) return std::nullopt;
  DumbbellRows r;
  r.count = n;
  r.order = draw_order(n, o.start_values, o.labels, o.sort_order);
  r.labels.reserve(n);
  r.starts.reserve(n);
  r.ends.reserve(n);
  double lo = INFINITY, hi = -INFINITY;
  for (size_t i = 0; i < n; ++i) {
    const size_t src = r.order.at(i);
    const double s = o.start_values[src], e = o.end_values[src];
    r.labels.push_back(o.labels[src]);
    r.starts.push_back(s);
    r.ends.push_back(e);
    const double row_lo = std::isnan(s) ? e : std::isnan(e) ? s : std::min(s, e);
    const double row_hi = std::isnan(s) ? e : std::isnan(e) ? s : std::max(s, e);
    if (!std::isnan(row_lo)) lo = std::min(lo, row_lo);
    if (!std::isnan(row_hi)) hi = std::max(hi, row_hi);
  }
  r.min = lo > 0.0 ? 0.0 : lo;
  if (lo > hi) r.min = 0.0;  // every value NaN
  const double d = hi - r.min;
  r.span = d > 1.0 ? d : 1.0;
  r.max = r.min + r.span;
  if (!o.palette.empty()) r.start_color = o.palette[0] & 0xFFFFFF;
  if (o.palette.size() >= 2) r.end_color = o.palette[1] & 0xFFFFFF;
  return r;
}

DumbbellRow dumbbell_row_geometry(const ChartCanvas& c, const DumbbellRows& rows, size_t i) {
  const double step = static_cast<double>(c.plot_height) / static_cast<double>(rows.count);
  const double at = static_cast<double>(i);
  auto x_of = [&](double v) {
    return sat_sum(int64_t{c.plot_left} + sat_i32((v - rows.min) / rows.span * c.plot_width));
  };
  return {sat_sum(int64_t{c.plot_top} + sat_i32(at * step + 0.5 * step)), x_of(rows.starts[i]), x_of(rows.ends[i])};
}

void dumbbell_write_endpoint(ChartCanvas& c, const DumbbellRows& rows, size_t i, int32_t series,
                             std::string_view series_name, int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
  std::string& out = c.out;
  out.append("<circle data-idx=\"");
  push_u64(out, 2 * static_cast<uint64_t>(i) + (series ? 1 : 0));
  out.append("\" data-series=\"");
  push_int(out, series);
  out.append("\" data-y=\"");
  push_fixed2(out, series ? rows.ends[i] : rows.starts[i]);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, rows.labels[i]);
  out.append(" (");
  append_xml_escaped(out, series_name);
  out.append(")\" cx=\"");
  push_int(out, cx);
  out.append("\" cy=\"");
  push_int(out, cy);
  out.append("\" r=\"");
  push_int(out, r);
  out.append("\" fill=\"");
  push_colour(out, colour);
  out.append("\"/>");
}

void dumbbell_write_endpoints(ChartCanvas& c, const DumbbellOptions& o, const DumbbellRows& rows, size_t i,
                              const DumbbellRow& g, int32_t start_r, int32_t end_r) {
  dumbbell_write_endpoint(c, rows, i, 0, o.start_name, g.xs, g.y, start_r, rows.start_color);
  dumbbell_write_endpoint(c, rows, i, 1, o.end_name, g.xe, g.y, end_r, rows.end_color);
}

void svg_write_ring(std::string& out, int32_t x, int32_t y, int32_t r, uint32_t colour, std::string_view width) {
  out.append("<circle cx=\"");
  push_int(out, x);
  out.append("\" cy=\"");
  push_int(out, y);
  out.append("\" r=\"");
  push_int(out, r);
  out.append("\" fill=\"#fff\" stroke=\"");
  push_colour(out, colour);
  out.append("\" stroke-width=\"");
  out.append(width);
  out.append("\"/>");
}

void dumbbell_open_connector(std::string& out, const DumbbellRow& g) {
  out.append("<line");
  push_line_ends(out, g.xs, g.y, g.xe, g.y);
}

void dumbbell_open_change_bar(std::string& out, const DumbbellRow& g, int32_t height) {
  const int64_t width = std::abs(int64_t{g.xe} - g.xs);
  out.append("<rect x=\"");
  push_int(out, std::min(g.xs, g.xe));
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{g.y} - height / 2));
  out.append("\" width=\"");
  push_int(out, width < 2 ? 1 : sat_sum(width));
  out.append("\" height=\"");
  push_int(out, height);
  out.push_back('"');
}

std::string dumbbell_finish_page(ChartCanvas& c, const DumbbellOptions& o, const DumbbellRows& rows) {
  const int32_t x = sat_sum(int64_t{o.width} - 140);
  svg_write_legend_item(c.out, 0, o.start_name, rows.start_color, x, sat_sum(int64_t{c.plot_top} + 4), 20);
  svg_write_legend_item(c.out, 1, o.end_name, rows.end_color, x, sat_sum(int64_t{c.plot_top} + 22), 20);
  // Two cards a row: the drawn row i takes the given cards of its input row.
  DrawOrder endpoints;
  endpoints.identity = rows.order.identity;
  if (!endpoints.identity) {
    endpoints.perm.reserve(2 * rows.count);
    for (size_t i = 0; i < rows.count; ++i) {
      endpoints.perm.push_back(2 * rows.order.at(i));
      endpoints.perm.push_back(2 * rows.order.at(i) + 1);
    }
  }
  return canvas_finish(c, hover_json_in_order(o.hover_items, endpoints, 2 * rows.count));
}

}  // namespace zq::plot
