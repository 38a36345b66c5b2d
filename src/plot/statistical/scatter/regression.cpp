#include "plot/statistical/scatter/regression.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/statistical/common/least_squares.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

constexpr int kSamples = 60;  // intervals: 61 curve points

struct Fit {
  UnitScale scale;
  std::optional<LineFit> line;
  std::optional<QuadraticFit> quadratic;
  double r2 = 0.0;
  double at(double x) const { return line ? line->at(scale(x)) : quadratic->at(scale(x)); }
};

bool is_quadratic(std::string_view type) {
  return type == "poly2" || type == "quadratic" || type == "polynomial2";
}

// Over the finite pairs only, so one point placed at a non-finite value does
// not turn every coefficient into NaN.
std::optional<Fit> fit_points(const ScatterOptions& o, size_t n) {
  std::vector<double> xs, ys;
  xs.reserve(n);
  ys.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (std::isfinite(o.x[i]) && std::isfinite(o.y[i])) {
      xs.push_back(o.x[i]);
      ys.push_back(o.y[i]);
    }
  Fit fit;
  fit.scale = unit_scale_of(xs);
  for (double& x : xs) x = fit.scale(x);
  if (is_quadratic(o.regression_type)) {
    if (xs.size() < 3 || !(fit.quadratic = least_squares_quadratic(xs, ys))) return std::nullopt;
    return fit;
  }
  if (xs.size() < 2 || !(fit.line = least_squares_line(xs, ys))) return std::nullopt;
  double mean = 0.0;
  for (double y : ys) mean += y;
  mean /= static_cast<double>(ys.size());
  double total = 0.0, residual = 0.0;
  for (size_t i = 0; i < ys.size(); ++i) {
    total += (ys[i] - mean) * (ys[i] - mean);
    const double e = ys[i] - fit.line->at(xs[i]);
    residual += e * e;
  }
  // Only targets that are all the same leave nothing to explain; any other
  // spread, at whatever scale, is scored.
  const bool constant = std::all_of(ys.begin(), ys.end(), [&](double y) { return y == ys.front(); });
  fit.r2 = constant ? 0.0 : 1.0 - residual / total;
  return fit;
}

// A coefficient in three decimals where they read as it (0, or from 0.001
// up to a million), else in three significant digits (1.23e-7, 4.5B).
void push_coefficient(std::string& out, double v) {
  const double m = std::fabs(v);
  if (v == 0.0 || !std::isfinite(v) || (m >= 0.001 && m < 1e6)) push_fixed3(out, v);
  else push_axis_number(out, v);
}

// Coefficients in data units.
std::string equation_of(const Fit& fit) {
  std::string eq = "y = ";
  if (fit.line) {
    const LineFit l = in_data_units(*fit.line, fit.scale);
    push_coefficient(eq, l.slope);
    eq.append("x + ");
    push_coefficient(eq, l.intercept);
    eq.append("   R\u00b2 = ");
    push_fixed3(eq, fit.r2);
  } else {
    const QuadraticFit q = in_data_units(*fit.quadratic, fit.scale);
    push_coefficient(eq, q.c2);
    eq.append("x\u00b2 + ");
    push_coefficient(eq, q.c1);
    eq.append("x + ");
    push_coefficient(eq, q.c0);
  }
  return eq;
}

void push_point(std::string& path, char op, const ScatterFrame& f, double x, double y) {
  path.push_back(op);
  push_int(path, f.px(x));
  path.push_back(' ');
  push_int(path, f.py(y));
}

// The fitted curve through its samples, cut where it leaves the y axis' range
// so that it never crosses the axes or their tick texts.
std::string fit_path(const ScatterFrame& f, const Fit& fit) {
  const double lo = f.axes.y.min, hi = f.axes.y.min + f.axes.y.span;
  const double step = (f.x1 - f.x0) / kSamples;
  std::string path;
  path.reserve(16 * (kSamples + 1));
  bool pen_down = false;
  double xa = f.x0, ya = fit.at(xa);
  if (ya >= lo && ya <= hi) {
    push_point(path, 'M', f, xa, ya);
    pen_down = true;
  }
  for (int k = 1; k <= kSamples; ++k) {
    const double xb = k * step + f.x0, yb = fit.at(xb);
    // The part of the segment a..b inside [lo, hi], as shares t0..t1 of it.
    double t0 = 0.0, t1 = 1.0;
    if (yb != ya) {
      const double tl = (lo - ya) / (yb - ya), th = (hi - ya) / (yb - ya);
      t0 = std::max(t0, std::min(tl, th));
      t1 = std::min(t1, std::max(tl, th));
    } else if (ya < lo || ya > hi) {
      t0 = 1.0, t1 = 0.0;
    }
    if (t0 <= t1 && std::isfinite(ya) && std::isfinite(yb)) {
      if (!pen_down || t0 > 0.0)
        push_point(path, 'M', f, xa + t0 * (xb - xa), ya + t0 * (yb - ya));
      if (t1 < 1.0) push_point(path, 'L', f, xa + t1 * (xb - xa), ya + t1 * (yb - ya));
      else push_point(path, 'L', f, xb, yb);
      pen_down = t1 == 1.0;
    } else {
      pen_down = false;
    }
    xa = xb, ya = yb;
  }
  return path;
}

void write_fit(MarkWriter& w, const ScatterFrame& f, const ScatterOptions& o, const Fit& fit) {
  const std::string path = fit_path(f, fit);
  if (!path.empty()) {
    w.lit("<path fill=\"none\" stroke=\"#").hex6(o.color_high);
    w.lit("\" stroke-width=\"2.4\" stroke-dasharray=\"6,4\" stroke-linecap=\"round\" d=\"").text(path).lit("\"/>");
  }
  const std::string eq = equation_of(fit);
  const int64_t width = 7 * static_cast<int64_t>(eq.size()) + 14;
  // At the plot's top left corner.
  const int64_t left = f.canvas.plot_left, drop = int64_t{f.canvas.plot_top} - kScatterTop;
  w.lit("<rect x=\"").i32(sat_sum(left + 6)).lit("\" y=\"").i32(sat_sum(43 + drop)).lit("\" rx=\"4\" width=\"");
  w.i32(sat_sum(width));
  w.lit("\" height=\"20\" fill=\"#0f172a\" fill-opacity=\"0.78\" stroke=\"#").hex6(o.color_high);
  w.lit("\" stroke-width=\"1\"/><text x=\"").i32(sat_sum(left + 12));
  w.lit("\" y=\"").i32(sat_sum(56 + drop)).lit("\"");
  put_raw_text(w, TextLook(kScatterEquationText).spaced());
  w.lit(">").xml(eq).lit("</text>");
}

}  // namespace

std::optional<std::string> scatter_regression_equation(const ScatterOptions& o, size_t n) {
  const auto fit = fit_points(o, n);
  if (!fit) return std::nullopt;
  return equation_of(*fit);
}

std::string scatter_render_regression(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  scatter_frame_begin(f, o, kScatterPlainRight);
  const uint32_t colour = scatter_single_colour(o.color_hex);
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.55);
  {
    MarkWriter w(f.canvas.out);
    write_stamped_points(w, f, o, stamp, colour);
    if (const auto fit = fit_points(o, f.n)) write_fit(w, f, o, *fit);
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
