#include "ml/svm/linear_svr.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/random.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace zq::ml::svm {

namespace {

constexpr std::size_t kParallelPredictRows = 512;
constexpr std::size_t kPrefetchAhead = 16;

double projected(double a, double g, double C) {
  if (a <= 0.0) return std::min(g, 0.0);
  if (a >= C) return std::max(g, 0.0);
  return g;
}

double clamp_box(double v, double C) {
  if (!(C >= 0.0)) throw InputError("C must be zero or positive");
  return std::min(std::max(v, 0.0), C);
}

}  // namespace

void linear_svr_fit(LinearSvrModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  const std::size_t n = x.n_rows, d = x.n_cols;
  const double C = model.C, epsilon = model.epsilon;
  std::vector<double> w(d, 0.0), a_plus(n, 0.0), a_minus(n, 0.0), q(n);
  double b = 0.0;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (std::size_t r = 0; r < n; ++r) {
    const double* row = x.row(r);
    double s = 1.0;
    std::size_t j = 0;
    for (; j + 4 <= d; j += 4) s += ((row[j] * row[j] + row[j + 1] * row[j + 1]) + row[j + 2] * row[j + 2]) +
                                   row[j + 3] * row[j + 3];
    for (; j < d; ++j) s += row[j] * row[j];
    q[r] = s;
  }
  // The floors under a violation worth an update, and under the first
  // epoch's violation, are relative to the targets' size (a violation is in
  // the units of y), so targets in any unit get the same fit.
  double size = std::fabs(epsilon);
  for (std::size_t r = 0; r < n; ++r) size = std::fmax(size, std::fabs(y[r]));
  const double floor = 1e-12 * size;
  std::uint64_t state = 0xCAFEBABEULL;
  double v0 = 0.0;
  sys::InterruptEvery interrupts;
  for (std::uint64_t e = 0; e < model.max_iter; ++e) {
    interrupts.add(static_cast<std::uint64_t>(n) * (d + 1));
    for (std::size_t m = n; m >= 2; --m) {
      const std::uint64_t t = linalg::splitmix_step(state);
      std::swap(order[m - 1], order[t % m]);
    }
    // Rows are visited in place in the shuffled order: gathering them into a
    // copy first costs more than the scattered reads it saves.
    double v = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
      const std::size_t r = order[p];
      if (p + kPrefetchAhead < n) {
        const std::size_t next = order[p + kPrefetchAhead];
        const char* ahead = reinterpret_cast<const char*>(x.row(next));
        for (std::size_t b = 0; b < d * sizeof(double); b += 64) __builtin_prefetch(ahead + b);
        __builtin_prefetch(&y[next]);
        __builtin_prefetch(&q[next]);
        __builtin_prefetch(&a_plus[next], 1);
        __builtin_prefetch(&a_minus[next], 1);
      }
      const double* row = x.row(r);
      const std::span<const double> xs(row, d);
      const double yt = y[r], qd = q[r];
      // The dot is taken again only after an update moved w; otherwise the
      // first one is still the dot with the current w.
      double dot = linalg::linalg_dot(xs, w);
      double g = ((dot + b) - yt) + epsilon;
      const double u_plus = std::fabs(projected(a_plus[r], g, C));
      if (u_plus > floor) {
        const double next = clamp_box(a_plus[r] - g / qd, C);
        const double delta = next - a_plus[r];
        a_plus[r] = next;
        dot = linalg::linalg_axpy_dot(delta, xs, w);
        if (model.fit_intercept) b += delta;
      }
      g = (yt - (dot + b)) + epsilon;
      const double u_minus = std::fabs(projected(a_minus[r], g, C));
      if (u_minus > floor) {
        const double next = clamp_box(a_minus[r] - g / qd, C);
        const double delta = next - a_minus[r];
        a_minus[r] = next;
        for (std::size_t j = 0; j < d; ++j) w[j] -= delta * row[j];
        if (model.fit_intercept) b -= delta;
      }
      v = std::max({v, u_plus, u_minus});
    }
    if (e == 0) {
      v0 = v;
      if (v0 <= 1e-3 * floor) break;  // nothing to fit
    }
    if (v < v0 * model.tol) break;
  }
  // The dual steps lower the dual objective; the primal one of the model
  // they leave is checked against the start's (zero weights), so that a
  // fit cut short by max_iter never ends above where it began.
  if (model.max_iter > 0 && n > 0) {
    double ww = model.fit_intercept ? b * b : 0.0, loss = 0.0, loss0 = 0.0;
    for (double wj : w) ww += wj * wj;
    for (std::size_t r = 0; r < n; ++r) {
      const double f = linalg::linalg_dot(x.row_span(r), w) + (model.fit_intercept ? b : 0.0);
      loss += std::max(0.0, std::fabs(y[r] - f) - epsilon);
      loss0 += std::max(0.0, std::fabs(y[r]) - epsilon);
    }
    if (0.5 * ww + C * loss > C * loss0) {
      std::fill(w.begin(), w.end(), 0.0);
      b = 0.0;
    }
  }
  model.coef = std::move(w);
  model.intercept = model.fit_intercept ? b : 0.0;
}

std::vector<double> linear_svr_collect_values(const LinearSvrModel& model, const linalg::MatrixView& x,
                                              std::size_t first, std::size_t end) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  std::vector<double> out;
  for (std::size_t i = first; i < end; ++i) out.push_back(linalg::linalg_dot(x.row_span(i), model.coef) + model.intercept);
  return out;
}

std::vector<double> linear_svr_predict(const LinearSvrModel& model, const linalg::MatrixView& x) {
  if (x.n_rows < kParallelPredictRows) return linear_svr_collect_values(model, x, 0, x.n_rows);
  std::vector<double> out(x.n_rows);
  linalg::for_each_index(x.n_rows,
                         [&](std::size_t i) { out[i] = linalg::linear_predict_row(x, model.coef, model.intercept, i); });
  return out;
}

}  // namespace zq::ml::svm
