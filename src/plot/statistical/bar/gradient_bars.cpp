/*
 * Bar charts with a gradient per bar are laid out, measured and partly written here as SVG text.
 * One layout pass fixes the plot area, value scale and label fit in a GradientBars, and the
 * geometry and writing functions read that record rather than measuring again, so bars, labels and
 * axes line up. Begin opens the page and the SVG root and finish adds the bar facts and closes the
 * page, so marks, labels and axes are written between the two. Lying and standing bars share the
 * code through an orientation or a flag, which must be the same in each call for one chart.
 */
#include "plot/statistical/bar/gradient_bars.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "html/mark_facts.hpp"

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/mark_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

// The order of steps depends on the direction. Lying labels are fitted first, because a wider left
// margin narrows the plot; standing ones are fitted after the width is known, because their slot
// width comes from it.
GradientBars gradient_bars_of(const BarOptions& o, bool horizontal) {
  GradientBars g;
  // Entries beyond the shorter of the two lists are dropped, so labels and values can both be
  // indexed below n.
  g.n = std::min(o.labels.size(), o.values.size());
  double m = 0.0;
  DataRange data;
  data.include(0.0);
  for (size_t i = 0; i < g.n; ++i) {
    if (o.values[i] > m) m = o.values[i];  // NaN never compares greater
    data.include(o.values[i]);
  }
  // The floor keeps v / vmax defined when there are no values or none is above 0.
  g.vmax = std::max(m, 1e-9);
  const std::span<const std::string> labels = o.labels.first(g.n);
  if (horizontal) {
    // Labels end 6 px left of the bars; long ones may take a third of the picture.
    LabelFitRequest lq;
    lq.placement = LabelPlacement::Left;
    lq.pitch = static_cast<double>(int64_t{o.height} - 90) / static_cast<double>(std::max<size_t>(g.n, 1));
    lq.font_size = 10;
    lq.room = g.left - 6;
    g.fit = fit_labels(labels, lq);
    // A second fit gets up to a third of the width. At width 600 the room grows from 46 to 194; if
    // the labels then use 80, left becomes 90.
    if (!g.fit.kept) {
      lq.room = std::max(lq.room, o.width / 3.0 - 6);
      g.fit = fit_labels(labels, lq);
      g.left = std::max(g.left, sat_i32(std::ceil(g.fit.used_room)) + 10);
    }
  }
  g.pw = px_add(o.width, -(int64_t{g.left} + 20));
  g.ph = px_add(o.height, -90);
  // A margin draws the whole plot that much inside its area.
  const int32_t inset = plot_inset(o.view_margin, g.pw, g.ph);
  // The inset moves the near edges in once and shrinks each extent twice, leaving the same margin
  // on both sides.
  g.left = px_add(g.left, inset);
  g.top = px_add(g.top, inset);
  g.pw = px_add(g.pw, -2 * int64_t{inset});
  g.ph = px_add(g.ph, -2 * int64_t{inset});
  g.gap = o.view_gap;
  ValueAxisRequest q;
  q.data = data;
  q.baseline = true;
  q.proposal = {0.0, g.vmax, 5, horizontal ? push_fixed2 : push_y_tick_label};
  // Centred texts under the ends of a horizontal axis: 20 px right of it.
  q.label_room = horizontal ? 2.0 * std::min(g.left, 20) : g.left - 4;
  q.extent_px = horizontal ? g.pw : 0.0;
  g.axis = value_axis(q);
  if (!horizontal) {
    const double s = static_cast<double>(g.pw) / static_cast<double>(std::max<size_t>(g.n, 1));
    g.fit = fit_labels(labels, labels_below(g.n, g.left + s / 2, s, o.width, std::max(0.45 * o.height - 23, 34.0), 10));
    // Slanted labels need height below the baseline, so the plot is cut to fit them. At height
    // 400, top 38, no inset and 60 px used, ph falls from 310 to 279.
    if (g.fit.rotated)
      g.ph = std::min(g.ph, px_add(o.height, -(int64_t{g.top} + inset + sat_i32(std::ceil(23 + g.fit.used_room)))));
  }
  // Taken last, since slanted labels may have just reduced ph.
  g.base = px_add(g.top, g.ph);
  return g;
}

void gradient_bars_begin(ChartCanvas& c, const BarOptions& o, const GradientBars& g, size_t reserve, bool horizontal) {
  c.width = o.width;
  c.height = o.height;
  c.plot_left = g.left;
  c.plot_top = g.top;
  c.plot_width = g.pw;
  c.plot_height = g.ph;
  canvas_begin(c, o.title, reserve);
  // The offset where the SVG root starts, noted before writing so the layout facts can be added to
  // that element.
  const size_t root = c.out.size();
  svg_open_with_plot_area(c.out, o.width, o.height, g.left, g.top, g.pw, g.ph);
  svg_add_bar_layout(c.out, root,
                     {horizontal, BarLayoutMode::Plain, g.axis.kept ? 0.0 : g.axis.min,
                      g.axis.kept ? g.vmax : g.axis.max});
  svg_write_title(c.out, o.title, px_add(g.left, g.pw / 2), 26, c.width);
}

// The palette cycles by i and only the low 24 bits of a colour count. A color_hex of 0 means none
// is set, so `defaults` must not be empty.
uint32_t gradient_bar_colour(const BarOptions& o, size_t i, std::span<const uint32_t> defaults) {
  if (!o.palette.empty()) return o.palette[i % o.palette.size()] & 0xFFFFFF;
  if (o.color_hex != 0) return o.color_hex & 0xFFFFFF;
  return defaults[i % defaults.size()];
}

// Needs g.n above 0, as the slot is the extent divided by it. With 5 standing bars over 500 px
// from left 52 and no Chart gap, a slot is 100 and a bar 68 thick, so bar 1 starts at 52 + 100 +
// 16 = 168.
GradientBar gradient_bar(const GradientBars& g, size_t i, double v, Orientation o) {
  const int32_t cat_extent = o.horizontal ? g.ph : g.pw;
  const int32_t value_extent = o.horizontal ? g.pw : g.ph;
  const int32_t value_origin = o.horizontal ? g.left : g.base;
  const double s = static_cast<double>(cat_extent) / static_cast<double>(g.n);
  GradientBar b;
  b.thick = gap_given(g.gap) ? gap_thickness(g.gap, s) : sat_i32((o.horizontal ? 0.62 : 0.68) * s);
  b.across = px_add(o.horizontal ? g.top : g.left, sat_i32(static_cast<double>(i) * s + 0.5 * (s - b.thick)));
  PixelSpan bar;
  // On the kept axis, negative values and NaN fail the test and get length 0; half of vmax over
  // 310 px gives 155.
  if (g.axis.kept) bar.length = v > 0.0 ? sat_i32(value_extent * (v / g.vmax)) : 0;
  else bar = g.axis.pixel_span(0.0, std::isfinite(v) ? v : 0.0, value_extent, 1);
  b.length = bar.length;
  b.along = o.span_start(value_origin, bar);
  // A lying bar keeps its computed thickness, even under a pixel.
  const int32_t across_size = o.horizontal ? b.thick : std::max(b.thick, 1);
  // Only the drawn box is raised to a pixel; b.length keeps the computed value, which may be 0.
  const int32_t along_size = std::max(b.length, 1);
  b.x = o.x(b.along, b.across);
  b.y = o.y(b.along, b.across);
  b.w = o.x(along_size, across_size);
  b.h = o.y(along_size, across_size);
  b.centre = px_add(b.across, b.thick / 2);
  return b;
}

BarGradients bar_gradients(const BarOptions& o, size_t n, std::span<const uint32_t> defaults) {
  BarGradients g;
  g.of_bar.resize(n);
  std::unordered_map<uint32_t, uint32_t> index;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = gradient_bar_colour(o, o.colour_place(i), defaults);
    // The size is read before the push, so a new colour's number is its position in g.colour. Base
    // colours A, B, A give two gradients and of_bar 0, 1, 0.
    auto [it, added] = index.try_emplace(c, static_cast<uint32_t>(g.colour.size()));
    if (added) g.colour.push_back(c);
    g.of_bar[i] = it->second;
  }
  return g;
}

void open_gradient_bar(MarkWriter& w, size_t i, int32_t x, int32_t y, int32_t width, int32_t height,
                       std::string_view gradient, size_t k) {
  w.lit("<rect data-idx=\"").u64(i);
  w.lit("\" x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" width=\"").i32(width).lit("\" height=\"").i32(height);
  w.lit("\" fill=\"url(#").text(gradient);
  // Room for 24 characters holds any 64-bit number, which has at most 20 digits.
  w.end(put_u64(w.begin(24), k));
  w.lit(")\"");
}

void write_label_under_bar(MarkWriter& w, const GradientBars& g, size_t i, int32_t cx, std::string_view label) {
  if (!g.fit.draws(i)) return;
  // Slanted labels hang 5 px lower, clear of the lowest y tick text.
  const int32_t y = px_add(g.base, g.fit.rotated ? 19 : 14);
  write_fitted_label(w, g.fit, i, label, {static_cast<double>(cx), static_cast<double>(y)}, "middle",
                     bar_slot_style(i, TextLook(style_record().category.font, page_ink(kGradientBarCaptionInk))));
}

void write_label_beside_bar(MarkWriter& w, const GradientBars& g, size_t i, int32_t centre, std::string_view label) {
  if (!g.fit.draws(i)) return;
  write_fitted_label(w, g.fit, i, label,
                     {static_cast<double>(px_add(g.left, -6)), static_cast<double>(px_add(centre, 4))}, "end",
                     bar_slot_style(i, TextLook(style_record().category.font, page_ink(kGradientBarCaptionInk))));
}

void write_value_in_bar(MarkWriter& w, const GradientBars& g, size_t i, int32_t cx, int32_t y,
                        std::string_view paint, double v) {
  w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(cx).lit("\" y=\"").i32(y);
  w.lit("\" text-anchor=\"middle\"");
  const FontRole& font = style_record().tick.font;
  w.end(put_font(w.begin(font_room(font)), font));
  w.lit(" ").text(paint).lit(">");
  // Printed values follow the axis: two decimals on the kept one, the general axis' number format
  // otherwise.
  if (g.axis.kept) w.fixed2(v);
  else push_axis_number(w.out(), v);
  w.lit("</text>");
}

void write_gradient_bar_axes(MarkWriter& w, const GradientBars& g, std::string_view stroke, bool horizontal) {
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::string_view cls) {
    w.line_open(x1, y1, x2, y2);
    w.lit("\" stroke=\"").text(stroke).lit("\" stroke-width=\"1.5\" class=\"").text(cls).lit("\"/>");
  };
  line(g.left, g.top, g.left, g.base, "zq-ax-y");
  line(g.left, g.base, px_add(g.left, g.pw), g.base, "zq-ax-x");
  // The baseline already marks 0 unless a general axis reaches below it, so no separate zero line
  // is needed.
  if (g.axis.kept || !(g.axis.min < 0.0)) return;
  // Across the plot at 0, whichever way the value axis runs.
  const Orientation o{horizontal};
  const int32_t z = o.along_at(horizontal ? g.left : g.base, g.axis.zero_offset(horizontal ? g.pw : g.ph));
  w.end(put_line_open(w.begin(96), o, z, horizontal ? g.top : g.left, z, horizontal ? g.base : px_add(g.left, g.pw)));
  w.lit("\" stroke=\"").text(stroke).lit("\" stroke-width=\"1\" class=\"zq-zl\"/>");
}

// The fact writers hold references to the options and bars, and are used up before this returns.
// They must run before canvas_finish, which completes the page.
std::string gradient_bars_finish(ChartCanvas& c, const BarOptions& o, const GradientBars& g) {
  MarkFactColumns facts;
  facts.marks = g.n;
  facts.value_name = "data-y";
  facts.value = [&](std::string& s, size_t i) { push_fact_value(s, o.values[i], g.axis.kept); };
  facts.label = [&](std::string& s, size_t i) { html::append_fact_text(s, o.labels[i]); };
  svg_write_mark_facts(c.out, facts);
  return canvas_finish(c, html::hover_items_to_json(o.hover_items));
}

}  // namespace zq::plot
