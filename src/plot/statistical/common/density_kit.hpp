// The density kit of the curve families (density charts, ridgelines): the
// padded x range, the automatic bandwidth, the kernel mean, the two-decimal
// area-path and polyline writers and the three-stop fade gradient.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct PaddedRange {
  double lo = 0.0;
  double span = 1.0;  // hi - lo; infinite where that overflows (ends near -1.8e308 and +1.8e308)
  double hi = 1.0;
  // Where v lies from lo (0) to hi (1): (v - lo) / span, in halves where
  // that overflows.
  double share(double v) const {
    const double d = v - lo;
    return std::isfinite(d) && std::isfinite(span) ? d / span : scaled_fraction(v, lo, hi);
  }
  // The value at share t: t * span + lo, between the ends where that overflows.
  double at(double t) const;
};
// The finite samples' range widened by 12 % of its width (at least 1e-12)
// on each side, not past the largest double. When every finite sample equals v the range is built from
// v - d to v + d, d = max(1, |v| * 2^-20), so it never collapses. None when
// no sample is finite.
std::optional<PaddedRange> padded_x_range(std::span<const std::span<const double>> groups);

// 1.06 * sd * n^-0.2 with the sample deviation (divisor n - 1); 1.0 below
// two samples and for samples of no spread; at least 1e-12, NaN giving 1e-12.
double auto_bandwidth(std::span<const double> samples);

// The Gaussian kernel mean at x over every `stride`-th sample from the
// first: samples four bandwidths or more away (or NaN) add nothing, and the
// sum is divided by the number of samples visited. 0 without samples.
double kernel_mean(std::span<const double> samples, size_t stride, double x, double h);

using ScreenPoint = std::pair<double, double>;
// "M{x0},{base} L{x0},{y0} ... L{xn},{yn} L{xn},{base} Z" in two decimals.
void push_area_path(std::string& out, std::span<const ScreenPoint> points, double baseline);
// "{x0},{y0} {x1},{y1} ..." in two decimals.
void push_polyline_points(std::string& out, std::span<const ScreenPoint> points);
// <linearGradient id="{prefix}{index}" x1="0" y1="0" x2="0" y2="1"> with the
// colour at opacity 0.85 on top, 0.30 at 60 % and 0 at the foot.
void svg_write_fade_gradient(std::string& out, std::string_view prefix, size_t index, uint32_t colour);

}  // namespace zq::plot
