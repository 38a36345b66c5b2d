#include "plot/statistical/common/least_squares.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::plot {

namespace {
constexpr double kSingular = 1e-12;
}  // namespace

UnitScale unit_scale_of(std::span<const double> us) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double u : us)
    if (std::isfinite(u)) {
      lo = std::min(lo, u);
      hi = std::max(hi, u);
    }
  UnitScale s;
  if (lo <= hi) {
    s.shift = lo;
    if (hi > lo) s.scale = hi - lo;
  }
  return s;
}

std::optional<LineFit> least_squares_line(std::span<const double> ts, std::span<const double> vs) {
  const double m = static_cast<double>(ts.size());
  double st = 0, sv = 0, stt = 0, stv = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    st += ts[i];
    sv += vs[i];
    stt += ts[i] * ts[i];
    stv += ts[i] * vs[i];
  }
  const double det = stt * m - st * st;
  if (std::fabs(det) <= kSingular * m * stt) return std::nullopt;
  LineFit l;
  l.slope = (stv * m - st * sv) / det;
  l.intercept = (sv - l.slope * st) / m;
  return l;
}

std::optional<QuadraticFit> least_squares_quadratic(std::span<const double> ts, std::span<const double> vs) {
  const double n = static_cast<double>(ts.size());
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const double x = ts[i], x2 = x * x, y = vs[i];
    s1 += x;
    s2 += x2;
    s3 += x2 * x;
    s4 += x2 * x2;
    t0 += y;
    t1 += x * y;
    t2 += x2 * y;
  }
  const double det = n * (s4 * s2 - s3 * s3) - s1 * (s4 * s1 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
  // Hadamard's bound: |det| is at most the product of the row lengths.
  const double rows = std::sqrt(s4 * s4 + s3 * s3 + s2 * s2) * std::sqrt(s3 * s3 + s2 * s2 + s1 * s1) *
                      std::sqrt(s2 * s2 + s1 * s1 + n * n);
  if (std::fabs(det) <= kSingular * rows) return std::nullopt;
  QuadraticFit q;
  q.c2 = (n * (s2 * t2 - s3 * t1) - s1 * (s1 * t2 - s2 * t1) + t0 * (s1 * s3 - s2 * s2)) / det;
  q.c1 = (n * (s4 * t1 - s3 * t2) - t0 * (s4 * s1 - s3 * s2) + s2 * (s1 * t2 - s2 * t1)) / det;
  q.c0 = (t0 * (s4 * s2 - s3 * s3) - s1 * (s4 * t1 - s3 * t2) + s2 * (s3 * t1 - s2 * t2)) / det;
  return q;
}

LineFit in_data_units(const LineFit& f, const UnitScale& s) {
  LineFit d;
  d.slope = f.slope / s.scale;
  d.intercept = f.intercept - d.slope * s.shift;
  return d;
}

QuadraticFit in_data_units(const QuadraticFit& f, const UnitScale& s) {
  // c2 t^2 + c1 t + c0 with t = (x - h) / k.
  const double h = s.shift, k = s.scale;
  QuadraticFit d;
  d.c2 = f.c2 / (k * k);
  d.c1 = f.c1 / k - 2.0 * d.c2 * h;
  d.c0 = f.c0 - f.c1 * h / k + d.c2 * h * h;
  return d;
}

}  // namespace zq::plot
