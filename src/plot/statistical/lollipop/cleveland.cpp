// Cleveland dot plot: one row per item, a stem from zero to the value along
// a dashed guide, the label left of the plot and the scale under it. Several
// value rows become series: one dot per series on each row, side by side,
// each series in its own colour and group with a legend entry that toggles it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

namespace {

// The plot area, the value scale (always holding zero, at least one unit
// wide: the family's fifths while they tell the truth, else the kit's), the
// row bands and their labels.
struct RowScale {
  int32_t left, top, width, height;
  ValueAxis scale;
  double band;
  int32_t zero_x;
  LabelFit labels;
  // The texts of rows, made once a page.
  TextLook row_look{kLollipopRowText};
  TextLook value_look{kLollipopValueText};
  int32_t x(double v) const {
    return sat_sum(int64_t{left} + sat_i32((v - scale.min) / scale.span * static_cast<double>(width)));
  }
  int32_t row(size_t i) const { return slot_centre(top, band, i); }
  int32_t right() const { return sat_sum(int64_t{left} + width); }
  int32_t bottom() const { return sat_sum(int64_t{top} + height); }
  // Where tick k stands right of the plot's left edge.
  int32_t tick_offset(size_t k) const {
    const double w = static_cast<double>(width);
    return scale.kept ? sat_i32(static_cast<double>(k) * w / 5.0) : sat_i32(scale.ticks[k].fraction * w);
  }
};

RowScale row_scale(const LollipopCanvas& c, const LollipopOptions& o, double min, double max,
                   std::span<const std::string_view> labels) {
  RowScale s{c.left, c.top, c.width, c.height, {}, 0.0, 0, {}};
  const double lo = std::min(min, 0.0);
  ValueAxisRequest q;
  q.data.include(min);
  q.data.include(max);
  q.baseline = true;
  q.proposal = {lo, std::max(std::max(max, 0.0) - lo, 1.0), 5, push_fixed2};
  q.suffix_from_1e4 = true;
  q.font_size = 10;
  // Centred texts at the axis' ends have half their width beside the plot.
  q.label_room = 2.0 * std::min<int64_t>(c.left, int64_t{o.width} - s.right());
  q.extent_px = std::max(c.width, 0);
  s.scale = value_axis(q);
  s.zero_x = sat_sum(int64_t{s.left} + sat_i32(-s.scale.min / s.scale.span * static_cast<double>(s.width)));
  s.band = static_cast<double>(s.height) / static_cast<double>(labels.size());
  // The row labels: cut to 18 bytes while they fit, else thinned and
  // shortened to the margin with an ellipsis.
  std::vector<std::string> texts(labels.begin(), labels.end());
  LabelFitRequest lq;
  lq.placement = LabelPlacement::Left;
  lq.pitch = s.band;
  lq.font_size = 11;
  lq.byte_cut = 18;
  lq.room = s.left - 14;  // to 6 px short of the picture's edge
  s.labels = fit_labels(texts, lq);
  return s;
}

void write_gridlines(LollipopCanvas& c, const LollipopOptions& o, const RowScale& s) {
  if (o.gridlines)
    for (size_t k = 0; k < s.scale.ticks.size(); ++k)
      svg_write_vgrid_line(c.out, sat_sum(int64_t{s.left} + s.tick_offset(k)), s.top, s.bottom());
  svg_write_axes(c.out, s.left, s.top, s.width, s.height);
}

void write_guide(MarkWriter& m, const RowScale& s, int32_t y) {
  m.lit("<line x1=\"").i32(s.left).lit("\" y1=\"").i32(y).lit("\" x2=\"").i32(s.right()).lit("\" y2=\"").i32(y);
  m.lit("\" stroke=\"#e5e7eb\" stroke-width=\"0.8\" stroke-dasharray=\"2,3\"/>");
}

void write_row_label(MarkWriter& m, const RowScale& s, size_t i, int32_t y, std::string_view label) {
  if (!s.labels.draws(i)) return;
  write_fitted_label(m, s.labels, i, label,
                     {static_cast<double>(s.left - 8), static_cast<double>(sat_sum(int64_t{y} + 4))}, "end",
                     s.row_look);
}

// Item i's stem from the zero line and its head of radius r on the line y.
void write_dot(MarkWriter& m, const LollipopItems& items, size_t i, const RowScale& s, int32_t y, int32_t r,
               uint32_t colour) {
  const int32_t vx = s.x(items.values[i]);
  // The basic style's pin, lying.
  lollipop_write_pin(m, items, i, kLying, y, s.zero_x, vx, "2\"/>", r, colour);
}

// The value beside item i's head: after it for 0 and up, before it otherwise (NaN too).
void write_value(MarkWriter& m, const LollipopItems& items, size_t i, const RowScale& s, int32_t y) {
  const double v = items.values[i];
  const bool ahead = v >= 0;
  m.lit("<text x=\"").i32(sat_sum(int64_t{s.x(v)} + (ahead ? 9 : -9))).lit("\" y=\"").i32(sat_sum(int64_t{y} + 4));
  if (ahead) m.lit("\" text-anchor=\"start\"");
  else m.lit("\" text-anchor=\"end\"");
  put_raw_text(m, s.value_look.spaced());
  m.lit(">");
  items.form.write(m.out(), v);
  m.lit("</text>");
}

void write_scale_labels(MarkWriter& m, const RowScale& s, int32_t picture_width) {
  const int32_t y = sat_sum(int64_t{s.bottom()} + 14);
  const double w = static_cast<double>(s.width);
  // Tick labels a size up: the axis title's font in the ticks' ink.
  const StyleRecord& style = style_record();
  const TextLook look(style.axis_title.font, page_ink(style.tick.ink));
  for (size_t k = 0; k < s.scale.ticks.size(); ++k) {
    const AxisTick& t = s.scale.ticks[k];
    const int32_t x = sat_sum(int64_t{s.left} + (s.scale.kept ? sat_i32(t.fraction * w) : s.tick_offset(k)));
    m.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"");
    put_raw_text(m, s.scale.kept ? std::string_view("middle") : centred_anchor(x, s.scale.label(t.value), 10,
                                                                                picture_width));
    m.lit("\"");
    put_raw_text(m, look.spaced());
    m.lit(">");
    s.scale.write_label(m.out(), t.value);
    m.lit("</text>");
  }
}

// Row r of o.series in the first row's drawing order, numbered after the
// rows before it; `present[i]` is false where the row is too short.
LollipopItems series_items(const LollipopOptions& o, const LollipopItems& first, size_t r,
                           std::vector<uint8_t>& present) {
  LollipopItems it;
  it.labels = first.labels;
  it.order = first.order;
  it.count = first.count;
  it.first_index = r * first.count;
  it.values.assign(first.count, 0.0);
  present.assign(first.count, 0);
  it.min = std::numeric_limits<double>::infinity();
  it.max = -std::numeric_limits<double>::infinity();
  const std::vector<double>& row = o.series[r];
  for (size_t i = 0; i < first.count; ++i) {
    const size_t k = first.order.at(i);
    if (k >= row.size()) continue;
    const double v = it.values[i] = row[k];
    present[i] = 1;
    if (v < it.min) it.min = v;
    if (v > it.max) it.max = v;
  }
  return it;
}

constexpr int32_t kLegendMargin = 130;

// The legend right of the plot, one entry a row while the rows fit in the
// picture, then "+N more".
void write_series_legend(std::string& out, const LollipopOptions& o, int32_t top) {
  const int32_t x = sat_sum(int64_t{o.width} - kLegendMargin + 12);
  const size_t rows = o.series.size();
  for (size_t r = 0; r < rows; ++r) {
    const int64_t y = int64_t{top} + 22 * static_cast<int64_t>(r);
    if (r + 1 < rows && y + 22 + 12 > o.height - 4) {
      out.append("<text x=\"");
      push_int(out, x);
      out.append("\" y=\"");
      push_int(out, sat_sum(y + 10));
      const TextRole& legend = style_record().legend;
      out.append("\"");
      out.append(TextLook(legend.font, legend.ink.dark).spaced());
      out.append(">+");
      push_u64(out, rows - r);
      out.append(" more</text>");
      return;
    }
    const std::string name = r < o.series_names.size() ? o.series_names[r] : "S" + std::to_string(r + 1);
    svg_write_legend_item(out, legend_series_index(r), name, palette_colour(o.palette, r), x, sat_sum(y), 14);
  }
}

std::string render_cleveland_series(const LollipopOptions& o, const LollipopItems& first) {
  const size_t n = first.count, rows = o.series.size();
  std::vector<LollipopItems> series(rows);
  std::vector<std::vector<uint8_t>> present(rows);
  double min = std::numeric_limits<double>::infinity(), max = -min;
  for (size_t r = 0; r < rows; ++r) {
    series[r] = series_items(o, first, r, present[r]);
    min = std::min(min, series[r].min);  // NaN never reaches min or max
    max = std::max(max, series[r].max);
  }
  // One value-text form for every series.
  bool fixed2 = true;
  for (const LollipopItems& it : series) fixed2 = fixed2 && value_text_form(it.values).fixed2;
  for (LollipopItems& it : series) it.form.fixed2 = fixed2;
  // Rows run down the page: the script's vertical refit must leave them be.
  LollipopCanvas c = lollipop_open_svg(o, 140, 42, kLegendMargin, 44, capped_reserve(n * rows, 560, 0), false);
  const RowScale s = row_scale(c, o, min, max, first.labels);
  write_gridlines(c, o, s);
  // The dots of one row side by side, at most 16 px apart.
  const double gap = std::min(s.band / static_cast<double>(rows), 16.0);
  const int32_t radius = std::clamp(sat_i32(0.4 * gap), 2, 6);
  {
    MarkWriter m(c.out);
    for (size_t i = 0; i < n; ++i) {
      write_guide(m, s, s.row(i));
      write_row_label(m, s, i, s.row(i), first.labels[i]);
    }
    for (size_t r = 0; r < rows; ++r) {
      const uint32_t colour = palette_colour(o.palette, r);
      const int32_t shift = sat_i32((static_cast<double>(r) - static_cast<double>(rows - 1) / 2) * gap);
      m.lit("<g data-series=\"").i32(legend_series_index(r)).lit("\">");
      for (size_t i = 0; i < n; ++i) {
        if (!present[r][i]) continue;
        const int32_t y = sat_sum(int64_t{s.row(i)} + shift);
        write_dot(m, series[r], i, s, y, radius, colour);
        if (o.show_values) write_value(m, series[r], i, s, y);
      }
      m.lit("</g>");
    }
    write_scale_labels(m, s, o.width);
  }
  write_series_legend(c.out, o, c.top);
  DrawOrder order;
  if (!first.order.identity) {
    order.identity = false;
    order.perm.resize(n * rows);
    for (size_t r = 0; r < rows; ++r)
      for (size_t i = 0; i < n; ++i) order.perm[r * n + i] = r * n + first.order.at(i);
  }
  return lollipop_finish_page(std::move(c.out), o, order, n * rows);
}

}  // namespace

std::string lollipop_render_cleveland(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  if (o.series.size() >= 2) return render_cleveland_series(o, *items);
  LollipopCanvas c = lollipop_open_svg(o, 140, 42, 28, 44, capped_reserve(items->count, 560, 0));
  const RowScale s = row_scale(c, o, items->min, items->max, items->labels);
  write_gridlines(c, o, s);
  {
    MarkWriter m(c.out);
    for (size_t i = 0; i < items->count; ++i) {
      const int32_t y = s.row(i);
      write_guide(m, s, y);
      write_dot(m, *items, i, s, y, 6, lollipop_item_color(o, *items, i));
      write_row_label(m, s, i, y, items->labels[i]);
      if (o.show_values) write_value(m, *items, i, s, y);
    }
    write_scale_labels(m, s, o.width);
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
