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

namespace {

double mean_of(std::span<const double> vs) {
  double sum = 0.0;
  for (double v : vs) sum += v;
  return sum / static_cast<double>(vs.size());
}

}  // namespace

// Two passes, about the means: the spread of v around an offset of 1e9 keeps
// its digits, where sums of t * v would lose them to the offset.
std::optional<LineFit> least_squares_line(std::span<const double> ts, std::span<const double> vs) {
  const double t_mean = mean_of(ts), v_mean = mean_of(vs);
  double stt = 0, stv = 0, squares = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const double dt = ts[i] - t_mean;
    stt += dt * dt;
    stv += dt * (vs[i] - v_mean);
    squares += ts[i] * ts[i];
  }
  // The normal equations' determinant is m * stt; it is singular beside m * squares.
  if (std::fabs(stt) <= kSingular * squares) return std::nullopt;
  LineFit l;
  l.slope = stv / stt;
  l.intercept = v_mean - l.slope * t_mean;
  return l;
}

std::optional<QuadraticFit> least_squares_quadratic(std::span<const double> ts, std::span<const double> vs) {
  const double n = static_cast<double>(ts.size());
  // v is taken about its first value (added back to c0), so that an offset
  // in v does not swamp the sums of t^k * v; the differences of nearby
  // values are exact, and integral data stay integral. t lies in [0, 1].
  const double v_shift = vs.empty() ? 0.0 : vs[0];
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const double x = ts[i], x2 = x * x, y = vs[i] - v_shift;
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
  q.c0 = (t0 * (s4 * s2 - s3 * s3) - s1 * (s4 * t1 - s3 * t2) + s2 * (s3 * t1 - s2 * t2)) / det + v_shift;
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
