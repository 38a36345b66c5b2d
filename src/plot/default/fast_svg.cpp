#include "plot/default/fast_svg.hpp"

#include "plot/statistical/common/svg_text.hpp"

#include <algorithm>
#include <cmath>

namespace zq::plot {

namespace {

struct Frame {
  int32_t margin, w, h;
  double scale;  // max(max_value, 1)
  bool vertical;

  double fraction(double v) const { return v / scale; }
  // The point of element i among `slots` slots (line and scatter).
  std::pair<int32_t, int32_t> point(size_t i, size_t slots, double v) const {
    const double d = static_cast<double>(std::max<size_t>(slots, 2) - 1);
    const double f = fraction(v);
    if (vertical) {
      const int32_t x = sat_i32(static_cast<double>(i) * (w / d) + margin);
      const int32_t y = sat_sum(int64_t{margin} + h - sat_i32(f * h));
      return {x, y};
    }
    const int32_t x = sat_sum(int64_t{margin} + sat_i32(f * w));
    const int32_t y = sat_i32(static_cast<double>(i) * (h / d) + margin);
    return {x, y};
  }
};

Frame frame_of(int32_t margin, int32_t w, int32_t h, double max_value, bool vertical) {
  return {margin, w, h, std::max(max_value, 1.0), vertical};
}

void attr(std::string& out, const char* name_with_quote, int64_t v) {
  out += name_with_quote;
  plot::push_int(out, sat_sum(v));
  out += '"';
}

void circle(std::string& out, std::pair<int32_t, int32_t> p, const char* radius, const std::string& colour,
            size_t index) {
  attr(out, "<circle cx=\"", p.first);
  attr(out, " cy=\"", p.second);
  out += " r=\"";
  out += radius;
  out += "\" fill=\"";
  out += colour;
  out += "\" stroke=\"white\" stroke-width=\"1\" class=\"interactive-point\" data-index=\"";
  plot::push_u64(out, index);
  out += "\"/>";
}

}  // namespace

void line_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                          int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical) {
  const size_t n = values.size();
  if (n < 2 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, max_value, vertical);
  out.reserve(out.size() + n * 230);
  auto prev = f.point(0, n, values[0]);
  circle(out, prev, "3", palette[0], 0);
  for (size_t i = 1; i < n; ++i) {
    const std::string& c = palette[i % palette.size()];
    const auto p = f.point(i, n, values[i]);
    attr(out, "<line x1=\"", prev.first);
    attr(out, " y1=\"", prev.second);
    attr(out, " x2=\"", p.first);
    attr(out, " y2=\"", p.second);
    out += " stroke=\"";
    out += c;
    out += "\" stroke-width=\"2\" class=\"interactive-line\"/>";
    circle(out, p, "3", c, i);
    prev = p;
  }
}

void scatter_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                             int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical) {
  const size_t n = values.size();
  if (n == 0 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, max_value, vertical);
  // About one point per pixel of plot width; a width of 0 or less draws the
  // first point only.
  const double per_pixel = static_cast<double>(n) / plot_width;
  size_t stride = n;
  if (per_pixel > 0 && per_pixel < static_cast<double>(n)) stride = static_cast<size_t>(std::max(per_pixel, 1.0));
  out.reserve(out.size() + (n / stride + 1) * 130);
  for (size_t i = 0; i < n; i += stride) circle(out, f.point(i, n, values[i]), "4", palette[i % palette.size()], i);
}

void bar_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                         int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical) {
  const size_t n = values.size();
  if (n == 0 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, max_value, vertical);
  const double slot = static_cast<double>(vertical ? plot_width : plot_height) / static_cast<double>(n);
  const int32_t thick = sat_i32(0.6 * slot);
  const int32_t reach = vertical ? plot_height : plot_width;
  out.reserve(out.size() + n * 150);
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = sat_i32(f.fraction(values[i]) * reach);
    const int32_t across = sat_i32(static_cast<double>(i) * slot + margin - (0.6 * slot) / 2);
    // The bar spans from the base line to its value, whichever side that is.
    const int64_t length = a < 0 ? -int64_t{a} : int64_t{a};
    int64_t x, y, width, height;
    if (vertical) {
      const int64_t base = int64_t{plot_height} + margin;
      x = across;
      y = a < 0 ? base : base - a;
      width = thick;
      height = length;
    } else {
      x = a < 0 ? int64_t{margin} + a : int64_t{margin};
      y = across;
      width = length;
      height = thick;
    }
    attr(out, "<rect x=\"", x);
    attr(out, " y=\"", y);
    attr(out, " width=\"", width);
    attr(out, " height=\"", height);
    out += " fill=\"";
    out += palette[i % palette.size()];
    out += "\" stroke=\"#ccc\" stroke-width=\"0.5\" class=\"interactive-bar\" data-index=\"";
    plot::push_u64(out, i);
    out += "\"/>";
  }
}

}  // namespace zq::plot
