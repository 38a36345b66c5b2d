#include "plot/statistical/slope/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

int32_t SlopeLayout::y(double v) const {
  return sat_sum(int64_t{top} + sat_i32((1.0 - (v - min) / span) * plot_height));
}

std::optional<SlopeLayout> slope_compute_layout(const SlopeOptions& o) {
  const size_t n = std::min({o.labels.size(), o.left_values.size(), o.right_values.size()});
  if (n == 0) return std::nullopt;
  SlopeLayout l;
  l.count = n;
  l.order = draw_order(n, o.left_values, o.labels, o.sort_order);
  l.labels.reserve(n);
  l.left_values.reserve(n);
  l.right_values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t src = l.order.at(i);
    l.labels.push_back(o.labels[src]);
    l.left_values.push_back(o.left_values[src]);
    l.right_values.push_back(o.right_values[src]);
  }
  double lo = INFINITY, hi = -INFINITY;
  for (double v : waterfall_collect_values(l.left_values, l.right_values)) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = 0.0;  // every value NaN
  l.min = lo;
  const double d = hi - lo;
  l.span = d > 1e-12 ? d : 1e-12;
  l.x_right = sat_sum(int64_t{o.width} - 100);
  l.plot_height = sat_sum(int64_t{o.height} - 86);
  return l;
}

std::vector<uint32_t> slope_value_ranks(std::span<const double> values) {
  const std::vector<size_t> by_value = sort_order_permutation(values.size(), values, {}, "desc");
  std::vector<uint32_t> ranks(values.size());
  for (size_t j = 0; j < by_value.size(); ++j)
    ranks[by_value[j]] = static_cast<uint32_t>(std::min<size_t>(j + 1, UINT32_MAX));
  return ranks;
}

void slope_begin_page(std::string& out, const SlopeOptions& o) {
  svg_open(out, o.width, o.height);
  svg_write_plain_title(out, o.width, o.title);
}

namespace {

void write_axis(std::string& out, int32_t x, int32_t top, int32_t bottom) {
  out.append("<line");
  push_line_ends(out, x, top, x, bottom);
  out.append(" stroke=\"#cbd5e1\" stroke-width=\"1.2\" class=\"zq-ax-y\"/>");
}

void write_header(std::string& out, int32_t x, int32_t y, std::string_view text) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
  out.append("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"12\" font-weight=\"700\" "
             "fill=\"#374151\">");
  append_xml_escaped(out, text);
  out.append("</text>");
}

void write_side_label(std::string& out, int32_t x, int32_t y, const char* anchor, std::string_view label,
                      double value) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{y} + 4));
  out.append("\" text-anchor=\"");
  out.append(anchor);
  out.append("\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#374151\">");
  append_xml_escaped(out, cut_to_bytes(label, 14));
  out.append(" (");
  push_fixed2(out, value);
  out.append(")</text>");
}

}  // namespace

void slope_write_headers(std::string& out, const SlopeOptions& o, const SlopeLayout& l) {
  const int32_t bottom = sat_sum(int64_t{l.top} + l.plot_height);
  write_axis(out, l.x_left, l.top, bottom);
  write_axis(out, l.x_right, l.top, bottom);
  const int32_t y = sat_sum(int64_t{l.top} - 10);
  write_header(out, l.x_left, y, o.left_label);
  write_header(out, l.x_right, y, o.right_label);
}

void slope_write_left_label(std::string& out, int32_t x, int32_t y, std::string_view label, double value) {
  write_side_label(out, sat_sum(int64_t{x} - 6), y, "end", label, value);
}

void slope_write_right_label(std::string& out, int32_t x, int32_t y, std::string_view label, double value) {
  write_side_label(out, sat_sum(int64_t{x} + 6), y, "start", label, value);
}

void slope_write_dot(std::string& out, int32_t x, int32_t y, std::string_view fill, double radius) {
  out.append("<circle cx=\"");
  push_int(out, x);
  out.append("\" cy=\"");
  push_int(out, y);
  out.append("\" r=\"");
  push_fixed2(out, radius);
  out.append("\" fill=\"");
  out.append(fill);
  out.append("\"/>");
}

void slope_write_row_ends(std::string& out, const SlopeOptions& o, const SlopeLayout& l, size_t i, int32_t yl,
                          int32_t yr, std::string_view colour, double radius, double left_shown,
                          double right_shown) {
  slope_write_dot(out, l.x_left, yl, colour, radius);
  slope_write_dot(out, l.x_right, yr, colour, radius);
  if (!o.show_text) return;
  slope_write_left_label(out, l.x_left, yl, l.labels[i], left_shown);
  slope_write_right_label(out, l.x_right, yr, l.labels[i], right_shown);
}

void slope_open_row_mark(std::string& out, std::string_view tag, const SlopeLayout& l, size_t i) {
  out.push_back('<');
  out.append(tag);
  out.append(" data-idx=\"");
  push_u64(out, i);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, l.labels[i]);
  out.push_back('"');
}

void slope_write_row_line(std::string& out, const SlopeLayout& l, size_t i, int32_t yl, int32_t yr,
                          std::string_view colour, std::string_view stroke_width, std::string_view opacity) {
  slope_open_row_mark(out, "line", l, i);
  push_line_ends(out, l.x_left, yl, l.x_right, yr);
  out.append(" stroke=\"");
  out.append(colour);
  out.append("\" stroke-width=\"");
  out.append(stroke_width);
  out.append("\" stroke-linecap=\"round\" opacity=\"");
  out.append(opacity);
  out.append("\"/>");
}

std::string slope_palette_colour(const SlopeOptions& o, size_t i) {
  std::string c;
  push_colour(c, palette_colour(o.palette, i) & 0xFFFFFF);
  return c;
}

std::string slope_finish_page(std::string svg, const SlopeOptions& o, const SlopeLayout& l) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, l.order, l.count));
}

}  // namespace zq::plot
