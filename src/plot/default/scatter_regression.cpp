// Regression curves of the default scatter chart, fitted on the abscissa
// scaled onto [0, 1] (least_squares.hpp).
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/default/scatter.hpp"
#include "plot/statistical/common/least_squares.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

// Walks 81 evenly spaced abscissas from lo to hi, both ends included, and measures each value of f
// upwards from the plot's bottom edge.
template <class F>
CurvePoints sample(F f, double lo, double hi, double x_min, double y_min, double sx, double sy, int32_t plot_height) {
  CurvePoints pts;
  pts.reserve(81);
  const int32_t bottom = sat_sum(int64_t{36} + plot_height);
  // Curve points may run up to 100 px below the plot before they are clamped: a height of 300 puts
  // the bottom at 336 and the limit at 436. The std::max in the clamp keeps its upper bound from
  // falling below 0, which std::clamp requires.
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
  // The floor of 1e-12 keeps equal bounds from dividing by zero.
  const double sx = static_cast<double>(plot_width) / std::max(x_max - x_min, 1e-12);
  const double sy = static_cast<double>(plot_height) / std::max(y_range, 1e-12);
  auto draw = [&](auto f, double lo, double hi) { return sample(f, lo, hi, x_min, y_min, sx, sy, plot_height); };

  if (type == "linear" || type == "polynomial2") {
    // The fit sees scaled abscissas, so its coefficients hold only for nz(v); each drawing
    // function must pass v through the same scale.
    const UnitScale nz = unit_scale_of(xs.first(n));
    std::vector<double> ts(n);
    for (size_t i = 0; i < n; ++i) ts[i] = nz(xs[i]);
    if (type == "linear") {
      const auto l = least_squares_line(ts, ys.first(n));
      if (!l) return std::nullopt;
      return draw([&](double v) { return l->slope * nz(v) + l->intercept; }, x_min, x_max);
    }
    const auto q = least_squares_quadratic(ts, ys.first(n));
    if (!q) return std::nullopt;
    return draw(
        [&](double v) {
          const double t = nz(v);
          return q->at(t);
        },
        x_min, x_max);
  }
  if (type == "exp") {
    std::vector<double> us, vs;
    us.reserve(4);
    vs.reserve(4);
    // The line is fitted to ln y, so points with y <= 0 drop out, and the scale is then taken from
    // the x values that remain.
    for (size_t i = 0; i < n; ++i)
      if (ys[i] > 0) {
        us.push_back(xs[i]);
        vs.push_back(std::log(ys[i]));
      }
    if (us.size() < 2) return std::nullopt;
    const UnitScale nz = unit_scale_of(us);
    for (double& u : us) u = nz(u);
    const auto l = least_squares_line(us, vs);
    if (!l) return std::nullopt;
    // Undoing the logarithm turns the intercept into a factor: (0, 2) and (1, 8) give a slope of
    // ln 4 and a = 2, so the curve passes 4 at x = 0.5.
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
    // The scale spans ln x rather than x: 1, 10 and 100 become 0, 0.5 and 1.
    const UnitScale nz = unit_scale_of(us);
    for (double& u : us) u = nz(u);
    const auto l = least_squares_line(us, vs);
    if (!l) return std::nullopt;
    double smallest = std::numeric_limits<double>::infinity();
    for (double x : xs)
      if (x > 0) smallest = std::min(smallest, x);
    // Starting at the smallest positive x instead of x_min keeps std::log(v) off zero and negative
    // values, and hi cannot fall below lo even when x_max does.
    const double lo = std::max(smallest, 1e-9);
    const double hi = lo + std::max(x_max - lo, 1e-12);
    return draw([&](double v) { return l->slope * nz(std::log(v)) + l->intercept; }, lo, hi);
  }
  return std::nullopt;
}

}  // namespace zq::plot
