/*
 * Computes smoothed curves over samples and writes points and a fading fill as SVG text.
 * padded_x_range sets the range, at() turns a share of it into an x, and kernel_mean gives the
 * height there for a bandwidth such as auto_bandwidth's. The path writers take finished screen
 * points, so scaling comes before them. No state is kept between calls.
 */
#include "plot/statistical/common/density_kit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::optional<PaddedRange> padded_x_range(std::span<const std::span<const double>> groups) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (auto g : groups)
    for (double v : g)
      if (std::isfinite(v)) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  // Without a finite sample lo is still +infinity and hi -infinity, so this test fails.
  if (!(lo <= hi)) return std::nullopt;
  if (lo == hi) {
    // A point range would give a span of 0 (NaN coordinates) above 2048.
    const double d = std::max(1.0, std::fabs(lo) * 0x1p-20);
    // Samples all equal to 5 give d = 1, so 4 to 6, then padding of 0.24 and a final range of 3.76
    // to 6.24.
    lo -= d;
    hi += d;
  }
  const double width = hi - lo;
  // Where hi - lo overflows, each end is scaled by 0.12 before subtracting, which keeps the
  // padding finite.
  const double m = std::isfinite(width) ? std::max(width, 1e-12) * 0.12 : hi * 0.12 - lo * 0.12;
  // Near the float limit the padding stops at the largest double, and short
  // of a span that lo + span cannot hold (while the data's own width fits).
  constexpr double kLargest = std::numeric_limits<double>::max();
  const double top = std::min(hi + m, kLargest);
  PaddedRange r;
  r.lo = std::max(lo - m, -kLargest);
  // Gives up left padding until the span fits a double, but never moves past lo, so no sample
  // falls outside.
  if (std::isinf(top - r.lo) && std::isfinite(width)) r.lo = std::min(lo, top - kLargest);
  r.span = top - r.lo;
  r.hi = top;
  return r;
}

double PaddedRange::at(double t) const {
  // An infinite span makes this infinite, or NaN at t = 0; both cases go to interpolate.
  const double x = t * span + lo;
  return std::isfinite(x) ? x : interpolate(lo, hi, t);
}

double auto_bandwidth(std::span<const double> s) {
  const size_t n = s.size();
  if (n < 2) return 1.0;
  const double sd = finite_deviation(s, finite_mean(s), static_cast<double>(n - 1));
  // Equal samples draw as one sample does, not as a vanishing spike.
  if (sd == 0.0) return 1.0;
  double h = std::pow(static_cast<double>(n), -0.2) * (sd * 1.06);
  if (std::isinf(h)) {  // a deviation near 1.8e308
    // Multiplying the two small factors first keeps the product below sd: for n = 2 they make
    // about 0.92.
    h = std::min(sd * (std::pow(static_cast<double>(n), -0.2) * 1.06), std::numeric_limits<double>::max());
  }
  return h >= 1e-12 ? h : 1e-12;
}

double kernel_mean(std::span<const double> s, size_t stride, double x, double h) {
  if (s.empty()) return 0.0;
  // Counts the visited samples, rounding up: 10 samples at stride 3 visit 0, 3, 6 and 9, so 4. The
  // stride must be at least 1.
  const size_t used = (s.size() - 1) / stride + 1;
  double c = (1.0 / (static_cast<double>(used) * h)) * 0.3989422804014327;
  // used * h overflowed and made c zero; dividing by one after the other avoids that product.
  if (c == 0.0 && std::isfinite(h)) c = ((1.0 / static_cast<double>(used)) / h) * 0.3989422804014327;  // h near 1.8e308
  double sum = 0.0;
  for (size_t i = 0; i < s.size(); i += stride) {
    const double u = (x - s[i]) / h;
    const double u2 = u * u;
    if (u2 < 16.0) {
      sum += std::exp(u2 * -0.5) * c;
    } else if (std::isinf(u)) {
      // x - s[i] overflowed (samples near -1.8e308 and +1.8e308): in shares.
      const double us = x / h - s[i] / h;
      // With x = 1.7e308, a sample at -1.7e308 and h = 1e308, us is 3.4, so the sample still
      // counts.
      if (us * us < 16.0) sum += std::exp((us * us) * -0.5) * c;
    }
  }
  return sum;
}

void push_area_path(std::string& out, std::span<const ScreenPoint> points, double baseline) {
  if (points.empty()) return;
  auto pair = [&](double x, double y) {
    push_fixed2(out, x);
    out.push_back(',');
    push_fixed2(out, y);
  };
  out.push_back('M');
  pair(points.front().first, baseline);
  for (const auto& [x, y] : points) {
    out.append(" L");
    pair(x, y);
  }
  out.append(" L");
  pair(points.back().first, baseline);
  out.append(" Z");
}

void push_polyline_points(std::string& out, std::span<const ScreenPoint> points) {
  char buf[64];
  for (size_t k = 0; k < points.size(); ++k) {
    char* p = buf;
    // The blank precedes each point but the first, so the list never ends in one.
    if (k) *p++ = ' ';
    p = put_fixed2(p, points[k].first);
    *p++ = ',';
    p = put_fixed2(p, points[k].second);
    out.append(buf, static_cast<size_t>(p - buf));
  }
}

void svg_write_fade_gradient(std::string& out, std::string_view prefix, size_t index, uint32_t colour) {
  const GradientStop stops[] = {{"0%", colour, "0.85"}, {"60%", colour, "0.30"}, {"100%", colour, "0"}};
  svg_write_linear_gradient(out, prefix, index, GradientDirection::Down, stops);
}

}  // namespace zq::plot
