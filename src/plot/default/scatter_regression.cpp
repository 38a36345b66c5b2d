// Regression curves of the scatter charts. Each model is fitted on its
// abscissa shifted and scaled to [0, 1], so large offsets (epoch seconds)
// keep their precision in the normal equations, and the singularity test is
// relative to the size of the system rather than an absolute 1e-12.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/default/scatter.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

constexpr double kSingular = 1e-12;

// t = (u - shift) / scale maps the finite u values onto [0, 1].
struct Normaliser {
  double shift = 0.0;
  double scale = 1.0;
  double operator()(double u) const { return (u - shift) / scale; }
};

template <class Range>
Normaliser normaliser_of(const Range& us) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double u : us)
    if (std::isfinite(u)) {
      lo = std::min(lo, u);
      hi = std::max(hi, u);
    }
  Normaliser nz;
  if (lo <= hi) {
    nz.shift = lo;
    if (hi > lo) nz.scale = hi - lo;
  }
  return nz;
}

struct Line {
  double slope = 0.0, intercept = 0.0;
};

// Least squares on (t, v) pairs. A NaN among them gives NaN coefficients
// (the curve then lies on the bottom edge), not a refusal.
std::optional<Line> fit_line(std::span<const double> ts, std::span<const double> vs) {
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
  Line l;
  l.slope = (stv * m - st * sv) / det;
  l.intercept = (sv - l.slope * st) / m;
  return l;
}

struct Quadratic {
  double a = 0.0, b = 0.0, c = 0.0;
};

std::optional<Quadratic> fit_quadratic(std::span<const double> ts, std::span<const double> ys) {
  const double n = static_cast<double>(ts.size());
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const double x = ts[i], x2 = x * x, y = ys[i];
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
  Quadratic q;
  q.a = (n * (s2 * t2 - s3 * t1) - s1 * (s1 * t2 - s2 * t1) + t0 * (s1 * s3 - s2 * s2)) / det;
  q.b = (n * (s4 * t1 - s3 * t2) - t0 * (s4 * s1 - s3 * s2) + s2 * (s1 * t2 - s2 * t1)) / det;
  q.c = (t0 * (s4 * s2 - s3 * s3) - s1 * (s4 * t1 - s3 * t2) + s2 * (s3 * t1 - s2 * t2)) / det;
  return q;
}

template <class F>
CurvePoints sample(F f, double lo, double hi, double x_min, double y_min, double sx, double sy, int32_t plot_height) {
  CurvePoints pts;
  pts.reserve(81);
  const int32_t bottom = sat_sum(int64_t{36} + plot_height);
  const int32_t floor_y = sat_sum(int64_t{bottom} + 100);
  for (int i = 0; i <= 80; ++i) {
    const double v = (hi - lo) * (i / 80.0) + lo;
    const int32_t dx = sat_i32((v - x_min) * sx);
    const int32_t dy = sat_i32((f(v) - y_min) * sy);
    const int32_t x = sat_sum(int64_t{56} + dx);
    const int32_t y = std::clamp(sat_sum(int64_t{bottom} - dy), int32_t{0}, std::max(floor_y, int32_t{0}));
    pts.emplace_back(x, y);
  }
  return pts;
}

}  // namespace

std::optional<CurvePoints> scatter_fit_regression(std::span<const double> xs, std::span<const double> ys,
                                                  std::string_view type, double x_min, double x_max, double y_min,
                                                  double y_range, int32_t plot_width, int32_t plot_height) {
  const size_t n = std::min(xs.size(), ys.size());
  if (n < 2) return std::nullopt;
  const double sx = static_cast<double>(plot_width) / std::max(x_max - x_min, 1e-12);
  const double sy = static_cast<double>(plot_height) / std::max(y_range, 1e-12);
  auto draw = [&](auto f, double lo, double hi) { return sample(f, lo, hi, x_min, y_min, sx, sy, plot_height); };

  if (type == "linear" || type == "polynomial2") {
    const Normaliser nz = normaliser_of(xs.first(n));
    std::vector<double> ts(n);
    for (size_t i = 0; i < n; ++i) ts[i] = nz(xs[i]);
    if (type == "linear") {
      const auto l = fit_line(ts, ys.first(n));
      if (!l) return std::nullopt;
      return draw([&](double v) { return l->slope * nz(v) + l->intercept; }, x_min, x_max);
    }
    const auto q = fit_quadratic(ts, ys.first(n));
    if (!q) return std::nullopt;
    return draw(
        [&](double v) {
          const double t = nz(v);
          return q->a * t * t + (q->b * t + q->c);
        },
        x_min, x_max);
  }
  if (type == "exp") {
    std::vector<double> us, vs;
    us.reserve(4);
    vs.reserve(4);
    for (size_t i = 0; i < n; ++i)
      if (ys[i] > 0) {
        us.push_back(xs[i]);
        vs.push_back(std::log(ys[i]));
      }
    if (us.size() < 2) return std::nullopt;
    const Normaliser nz = normaliser_of(us);
    for (double& u : us) u = nz(u);
    const auto l = fit_line(us, vs);
    if (!l) return std::nullopt;
    const double a = std::exp(l->intercept);
    return draw([&](double v) { return std::exp(l->slope * nz(v)) * a; }, x_min, x_max);
  }
  if (type == "log") {
    std::vector<double> us, vs;
    us.reserve(4);
    vs.reserve(4);
    for (size_t i = 0; i < n; ++i)
      if (xs[i] > 0) {
        us.push_back(std::log(xs[i]));
        vs.push_back(ys[i]);
      }
    if (us.size() < 2) return std::nullopt;
    const Normaliser nz = normaliser_of(us);
    for (double& u : us) u = nz(u);
    const auto l = fit_line(us, vs);
    if (!l) return std::nullopt;
    double smallest = std::numeric_limits<double>::infinity();
    for (double x : xs)
      if (x > 0) smallest = std::min(smallest, x);
    const double lo = std::max(smallest, 1e-9);
    const double hi = lo + std::max(x_max - lo, 1e-12);
    return draw([&](double v) { return l->slope * nz(std::log(v)) + l->intercept; }, lo, hi);
  }
  return std::nullopt;
}

}  // namespace zq::plot
