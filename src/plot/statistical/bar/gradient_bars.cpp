#include "plot/statistical/bar/gradient_bars.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/bar/frame.hpp"

namespace zq::plot {

GradientBars gradient_bars_of(const BarOptions& o) {
  GradientBars g;
  g.n = std::min(o.labels.size(), o.values.size());
  double m = 0.0;
  for (size_t i = 0; i < g.n; ++i)
    if (o.values[i] > m) m = o.values[i];  // NaN never compares greater
  g.vmax = std::max(m, 1e-9);
  g.pw = px_add(o.width, -72);
  g.ph = px_add(o.height, -90);
  g.base = px_add(38, g.ph);
  return g;
}

void gradient_bars_begin(ChartCanvas& c, const BarOptions& o, const GradientBars& g, size_t reserve) {
  c.width = o.width;
  c.height = o.height;
  c.plot_left = 52;
  c.plot_top = 38;
  c.plot_width = g.pw;
  c.plot_height = g.ph;
  canvas_begin(c, o.title, reserve);
  svg_open(c.out, o.width, o.height);
  svg_write_title(c.out, o.title, px_add(52, g.pw / 2), 26);
}

uint32_t gradient_bar_colour(const BarOptions& o, size_t i, std::span<const uint32_t> defaults) {
  if (!o.palette.empty()) return o.palette[i % o.palette.size()] & 0xFFFFFF;
  if (o.color_hex != 0) return o.color_hex & 0xFFFFFF;
  return defaults[i % defaults.size()];
}

UprightBar upright_bar(const GradientBars& g, size_t i, double v) {
  const double s = static_cast<double>(g.pw) / static_cast<double>(g.n);
  UprightBar b;
  b.bw = sat_i32(0.68 * s);
  b.x = px_add(52, sat_i32(static_cast<double>(i) * s + 0.5 * (s - b.bw)));
  b.bh = v > 0.0 ? sat_i32(g.ph * (v / g.vmax)) : 0;
  b.y = px_add(g.base, -int64_t{b.bh});
  b.w = std::max(b.bw, 1);
  b.h = std::max(b.bh, 1);
  b.cx = px_add(b.x, b.bw / 2);
  return b;
}

void open_gradient_bar(MarkWriter& w, size_t i, std::string_view label, double v, int32_t x, int32_t y,
                       int32_t width, int32_t height, std::string_view gradient) {
  w.lit("<rect data-idx=\"");
  w.end(put_u64(w.begin(24), i));
  w.lit("\" data-lbl=\"").xml(label).lit("\" data-y=\"").fixed2(v);
  w.lit("\" x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" width=\"").i32(width).lit("\" height=\"").i32(height);
  w.lit("\" fill=\"url(#").text(gradient);
  w.end(put_u64(w.begin(24), i));
  w.lit(")\"");
}

void write_label_under_bar(MarkWriter& w, int32_t cx, int32_t base, std::string_view label) {
  w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(px_add(base, 14));
  w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#94a3b8\">");
  w.xml(label).lit("</text>");
}

void write_value_in_bar(MarkWriter& w, int32_t cx, int32_t y, std::string_view paint, double v) {
  w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(y);
  w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" ").text(paint).lit(">");
  w.fixed2(v).lit("</text>");
}

void write_gradient_bar_axes(MarkWriter& w, const GradientBars& g, std::string_view stroke) {
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    w.line_open(x1, y1, x2, y2);
    w.lit("\" stroke=\"").text(stroke).lit("\" stroke-width=\"1.5\"/>");
  };
  line(52, 38, 52, g.base);
  line(52, g.base, px_add(52, g.pw), g.base);
}

std::string gradient_bars_finish(ChartCanvas& c, const BarOptions& o) {
  return canvas_finish(c, html::hover_items_to_json(o.hover_items));
}

}  // namespace zq::plot
