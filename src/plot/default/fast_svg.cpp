/*
 * Line, scatter and bar marks are appended as SVG text to a string the caller owns. Each chart has
 * two entries: the `_fast` one builds an axis from zero to a maximum and passes it to the `_on`
 * one, which takes any axis and does the drawing. A Frame turns values and element indices into
 * pixels for both orientations. Values that are not finite are skipped but keep their slot, and
 * data-idx carries the index in the input, so marks can still be matched to their data.
 */
#include "plot/default/fast_svg.hpp"

#include "plot/statistical/common/svg_text.hpp"

#include <algorithm>
#include <cmath>

namespace zq::plot {

namespace {

// The geometry of one call. `margin` offsets the plot both from the left and from the top, and `w`
// and `h` exclude it.
struct Frame {
  int32_t margin, w, h;
  double lo, span;  // the value at the axis' near end and the axis' length
  bool vertical;
  bool inside;  // marks held inside the plot (an axis given by the caller)
  // Needed only for the halved form in fraction(), where `span` may have overflowed to infinity.
  double hi;

  // Position along the axis, 0 at `lo` and 1 at its far end: lo = -5, span = 20 and v = 10 give
  // 0.75. The span must not be 0. Without `inside`, values off the axis give results below 0 or
  // above 1.
  double fraction(double v) const {
    const double d = v - lo;
    // In halves where the difference or the span overflow.
    const double f = std::isfinite(d) && std::isfinite(span) ? d / span : (v / 2 - lo / 2) / (hi / 2 - lo / 2);
    return inside ? std::clamp(f, 0.0, 1.0) : f;
  }
  // The point of element i among `slots` slots (line and scatter).
  std::pair<int32_t, int32_t> point(size_t i, size_t slots, double v) const {
    // n points have n - 1 gaps; the lower limit of 2 keeps a single point from dividing by zero.
    // Five points over w = 400 with margin 50 stand 100 apart, so i = 2 lands at x = 250.
    const double d = static_cast<double>(std::max<size_t>(slots, 2) - 1);
    const double f = fraction(v);
    if (vertical) {
      const int32_t x = sat_i32(static_cast<double>(i) * (w / d) + margin);
      // SVG's y grows downwards, so the height is taken off the bottom edge: margin 50, h = 300
      // and f = 0.75 give 350 - 225 = 125.
      const int32_t y = sat_sum(int64_t{margin} + h - sat_i32(f * h));
      return {x, y};
    }
    const int32_t x = sat_sum(int64_t{margin} + sat_i32(f * w));
    const int32_t y = sat_i32(static_cast<double>(i) * (h / d) + margin);
    return {x, y};
  }
};

// The initialiser is positional and Frame orders its members differently from FastAxis. Swapping
// the two bools would compile and silently change the drawing.
Frame frame_of(int32_t margin, int32_t w, int32_t h, FastAxis axis, bool vertical) {
  return {margin, w, h, axis.lo, axis.span, vertical, axis.inside, axis.hi};
}

// The axis is at least 1 long, so a maximum of 0 still leaves a span to divide by.
FastAxis from_zero(double max_value) { return {0.0, std::max(max_value, 1.0), false, std::max(max_value, 1.0)}; }

// `name_with_quote` must end with the opening quote; only the closing one is added here. Taking 64
// bits lets callers add offsets first and have the sum limited to int32 at the end.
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
  out += "\" stroke=\"white\" stroke-width=\"1\" class=\"interactive-point\" data-idx=\"";
  plot::push_u64(out, index);
  out += "\"/>";
}

}  // namespace

void line_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                          int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical) {
  line_render_svg_on(out, values, palette, margin, plot_width, plot_height, from_zero(max_value), vertical);
}

void line_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                        int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical) {
  const size_t n = values.size();
  if (n < 2 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, axis, vertical);
  out.reserve(out.size() + n * 230);
  // If the first value is missing, this position is never drawn from: the next finite point finds
  // its predecessor missing and starts afresh.
  auto prev = f.point(0, n, values[0]);
  if (std::isfinite(values[0])) circle(out, prev, "3", palette[0], 0);
  for (size_t i = 1; i < n; ++i) {
    // A missing value keeps its slot: no point, and the line breaks there.
    if (!std::isfinite(values[i])) continue;
    const std::string& c = palette[i % palette.size()];
    const auto p = f.point(i, n, values[i]);
    // No segment may reach back over a gap. {1, NaN, 3, 4} gives points 0, 2 and 3 and one line,
    // from 2 to 3.
    if (!std::isfinite(values[i - 1])) {
      circle(out, p, "3", c, i);
      prev = p;
      continue;
    }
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
  scatter_render_svg_on(out, values, palette, margin, plot_width, plot_height, from_zero(max_value), vertical);
}

void scatter_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                           int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical) {
  const size_t n = values.size();
  if (n == 0 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, axis, vertical);
  // About one point per pixel of plot width; a width of 0 or less draws the
  // first point only.
  const double per_pixel = static_cast<double>(n) / plot_width;
  size_t stride = n;
  // 2500 points on a width of 800 give 3.125, cut to a stride of 3, so up to 834 points are drawn.
  // Fewer points than pixels give a stride of 1.
  if (per_pixel > 0 && per_pixel < static_cast<double>(n)) stride = static_cast<size_t>(std::max(per_pixel, 1.0));
  out.reserve(out.size() + (n / stride + 1) * 130);
  for (size_t i = 0; i < n; i += stride)
    if (std::isfinite(values[i])) circle(out, f.point(i, n, values[i]), "4", palette[i % palette.size()], i);
}

void bar_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                         int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical) {
  bar_render_svg_on(out, values, palette, margin, plot_width, plot_height, from_zero(max_value), vertical);
}

void bar_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                       int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical) {
  const size_t n = values.size();
  if (n == 0 || palette.empty()) return;
  const Frame f = frame_of(margin, plot_width, plot_height, axis, vertical);
  // Slots run across the bars and `reach` along them. Four bars on a width of 400 get slots of 100
  // and a thickness of 60, with 20 free on either side.
  const double slot = static_cast<double>(vertical ? plot_width : plot_height) / static_cast<double>(n);
  const int32_t thick = sat_i32(0.6 * slot);
  const int32_t reach = vertical ? plot_height : plot_width;
  out.reserve(out.size() + n * 150);
  // Offsets from the axis' near end: the zero line's and each value's.
  const int64_t zero = sat_i32(f.fraction(0.0) * reach);
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) continue;
    // On an axis from 0 to 100 with a reach of 300, the value 0.1 comes to 0.3 of a pixel and
    // falls on the zero line, which the next test corrects.
    int64_t a = sat_i32(f.fraction(values[i]) * reach);
    // A value that is not 0 shows as a pixel at least.
    if (a == zero && values[i] != 0) a = values[i] > 0 ? zero + 1 : zero - 1;
    // Centred in its slot, so the first and last bars stay inside the plot.
    const int32_t across = sat_i32(static_cast<double>(i) * slot + margin + 0.2 * slot);
    // The bar spans from the zero line to its value, whichever side that is.
    const int64_t low = std::min(a, zero), length = a < zero ? zero - a : a - zero;
    int64_t x, y, width, height;
    if (vertical) {
      const int64_t base = int64_t{plot_height} + margin;
      x = across;
      // A rect is placed by its top edge. With lo = -50, span 100, height 200 and margin 50, the
      // value -25 has low = 50 and length = 50, so y = 250 - 100 = 150: the bar hangs down from
      // the zero line.
      y = base - low - length;
      width = thick;
      height = length;
    } else {
      x = int64_t{margin} + low;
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
    out += "\" stroke=\"#ccc\" stroke-width=\"0.5\" class=\"interactive-bar\" data-idx=\"";
    plot::push_u64(out, i);
    out += "\"/>";
  }
}

}  // namespace zq::plot
