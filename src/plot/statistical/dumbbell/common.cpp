#include "plot/statistical/dumbbell/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/view_geometry.hpp"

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

namespace {

constexpr size_t kLegendCut = 20;      // bytes of a legend name at most
constexpr int32_t kLegendRight = 140;  // the legend's swatches stand this far left of the right edge
constexpr double kRankFont = 12;

int32_t x_of(const DumbbellRows& rows, int32_t plot_left, int32_t plot_width, double v) {
  return sat_sum(int64_t{plot_left} + sat_i32(rows.axis.fraction(v) * plot_width));
}

double row_step(const DumbbellRows& rows) {
  return static_cast<double>(rows.band_height) / static_cast<double>(rows.count);
}

int32_t row_y(const DumbbellRows& rows, size_t i) {
  const double step = row_step(rows);
  return sat_sum(int64_t{rows.band_top} + sat_i32(static_cast<double>(i) * step + 0.5 * step));
}

// The width of a legend name as drawn: cut to 20 bytes (an ellipsis after
// a cut) while that fits `room`, else shortened to it.
double legend_name_width(std::string_view name, double room) {
  return std::min(cut_label_width(name, kLegendCut, 10), room);
}

// From a legend name's start to 4 px short of the picture's edge.
constexpr double kLegendRoom = kLegendRight - 16 - 4;

}  // namespace

void dumbbell_plan_rows(const DumbbellOptions& o, DumbbellRows& rows, DumbbellLook look) {
  DataRange data;
  for (size_t i = 0; i < rows.count; ++i) {
    data.include(rows.starts[i]);
    data.include(rows.ends[i]);
  }
  rows.axis = value_axis_frame_axis(data, !data.empty() && data.lo >= 0.0, rows.min, rows.max, o.width);
  std::vector<double> values(rows.starts);
  values.insert(values.end(), rows.ends.begin(), rows.ends.end());
  rows.form = value_text_form(values);

  // A margin draws the whole plot that much inside its area; the legend
  // keeps its corner.
  rows.inset = plot_inset(o.view_margin, value_axis_frame_plot_width(o.width), value_axis_frame_plot_height(o.height));
  const int32_t plot_width = sat_sum(int64_t{value_axis_frame_plot_width(o.width)} - 2 * int64_t{rows.inset});
  const int32_t plot_height = sat_sum(int64_t{value_axis_frame_plot_height(o.height)} - 2 * int64_t{rows.inset});
  const int32_t plot_top = sat_sum(int64_t{kValueAxisFrameTop} + rows.inset);
  const int32_t plot_left = sat_sum(int64_t{kValueAxisFrameLeft} + rows.inset);
  rows.band_top = plot_top;
  rows.band_height = plot_height;
  // The legend stands in the plot's top right corner; where it would cover
  // a row's marks, the rows share the band below it.
  double names = 0.0;
  for (std::string_view name : {o.start_name, o.end_name})
    if (!name.empty()) names = std::max(names, legend_name_width(name, kLegendRoom));
  if (names > 0.0) {
    const int64_t left = int64_t{o.width} - kLegendRight, right = left + 16 + static_cast<int64_t>(std::ceil(names));
    const int64_t top = int64_t{kValueAxisFrameTop} + 4, bottom = top + 30;
    bool covers = false;
    for (size_t i = 0; i < rows.count && !covers; ++i) {
      const int64_t y = row_y(rows, i);
      if (y - look.reach > bottom) break;  // rows go down the band
      const int64_t xs = x_of(rows, plot_left, plot_width, rows.starts[i]);
      const int64_t xe = x_of(rows, plot_left, plot_width, rows.ends[i]);
      covers = y + look.reach >= top && std::max(xs, xe) + look.reach >= left &&
               std::min(xs, xe) - look.reach <= right;
    }
    const int32_t below = static_cast<int32_t>(bottom - plot_top) + look.reach;
    if (covers && below > 0 && plot_height > 2 * below) {
      rows.band_top = sat_sum(int64_t{plot_top} + below);
      rows.band_height = plot_height - below;
    }
  }

  // Labels end 6 px left of the plot, 2 px short of the picture's edge or,
  // ranked, 6 px short of the widest "#n" 110 px left of the plot (bold
  // digits and the estimate's error on the label: a third more than plain).
  double label_room = kValueAxisFrameLeft - 6 - 2;
  if (look.ranked) {
    std::string widest = "#";
    push_u64(widest, rows.count);
    label_room = 110 - 6 - 1.35 * text_width_estimate(widest, kRankFont) - 6;
  }
  rows.label_fit = fit_category_labels(rows.labels, row_step(rows), look.cut, label_room);
}

bool dumbbell_draws_rank(const DumbbellRows& rows, size_t i) {
  // Bold 12 px numbers need 13 px a row.
  const double step = row_step(rows);
  const size_t every = step >= 13.0 ? 1 : static_cast<size_t>(std::ceil(13.0 / std::max(step, 1e-9)));
  return i % every == 0;
}

DumbbellRow dumbbell_row_geometry(const ChartCanvas& c, const DumbbellRows& rows, size_t i) {
  return {row_y(rows, i), x_of(rows, c.plot_left, c.plot_width, rows.starts[i]),
          x_of(rows, c.plot_left, c.plot_width, rows.ends[i])};
}

void dumbbell_write_endpoint(ChartCanvas& c, const DumbbellRows& rows, size_t i, int32_t series,
                             std::string_view series_name, int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
  std::string& out = c.out;
  const std::string_view label = rows.labels[i];
  const double value = series ? rows.ends[i] : rows.starts[i];
  if (label.size() + series_name.size() <= 96) {
    // The whole mark in one stack buffer (an escaped byte takes 6 at most).
    char buf[1024];
    char* p = put_lit(buf, "<circle data-idx=\"");
    p = put_u64(p, 2 * static_cast<uint64_t>(i) + (series ? 1 : 0));
    p = put_lit(p, "\" data-series=\"");
    p = put_int(p, series);
    p = put_lit(p, "\" data-y=\"");
    p = rows.form.fixed2 ? put_kept_data_value(p, value) : put_data_value(p, value);
    p = put_lit(p, "\" data-lbl=\"");
    p = put_xml_escaped(p, label);
    p = put_lit(p, " (");
    p = put_xml_escaped(p, series_name);
    p = put_lit(p, ")\"");
    p = put_circle_centre(p, cx, cy);
    p = put_int(p, r);
    p = put_lit(p, "\" fill=\"#");
    p = put_hex6(p, colour);
    p = put_lit(p, "\"/>");
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  out.append("<circle data-idx=\"");
  push_u64(out, 2 * static_cast<uint64_t>(i) + (series ? 1 : 0));
  out.append("\" data-series=\"");
  push_int(out, series);
  out.append("\" data-y=\"");
  rows.form.write_data(out, series ? rows.ends[i] : rows.starts[i]);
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
  svg_write_legend_item(c.out, 0, o.start_name, rows.start_color, x, kValueAxisFrameTop + 4, kLegendCut, kLegendRoom);
  svg_write_legend_item(c.out, 1, o.end_name, rows.end_color, x, kValueAxisFrameTop + 22, kLegendCut, kLegendRoom);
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
