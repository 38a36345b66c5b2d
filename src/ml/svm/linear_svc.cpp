#include "ml/svm/linear_svc.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/column_scales.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linalg/solve.hpp"
#include "ml/linalg/square_budget.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

namespace zq::ml::svm {

namespace {

constexpr std::size_t kParallelRows = 4096;
constexpr std::size_t kMinBlock = 2048;
constexpr std::size_t kMaxBlocks = 256;
constexpr std::size_t kParallelPredictRows = 512;

// Adds the active rows of [begin, end) into g and the upper triangle of H,
// and their squared hinges into *loss.
void accumulate(const linalg::MatrixView& x, std::span<const double> y, const std::vector<double>& theta, double C,
                bool fit_intercept, std::size_t begin, std::size_t end, double* g, double* h, double* loss) {
  const std::size_t n = x.n_cols, d = theta.size();
  const double two_c = 2.0 * C;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    double f = fit_intercept ? theta[n] : 0.0;
    for (std::size_t j = 0; j < n; ++j) f += theta[j] * row[j];
    const double m = f * y[i];
    if (!(m < 1.0)) continue;
    *loss += (1.0 - m) * (1.0 - m);
    const double c = y[i] * (C * (-2.0) * (1.0 - m));
    for (std::size_t j = 0; j < n; ++j) g[j] += row[j] * c;
    if (fit_intercept) g[n] += c;
    for (std::size_t j = 0; j < n; ++j) {
      const double s = two_c * row[j];
      double* hj = h + j * d;
      for (std::size_t k = j; k < n; ++k) hj[k] += row[k] * s;
      if (fit_intercept) hj[n] += s;
    }
    if (fit_intercept) h[n * d + n] += two_c;
  }
}

}  // namespace

namespace {

// F(w, b) = 1/2 ||w||^2 + C * sum of the squared hinges, over the rows of x.
double objective(const linalg::MatrixView& x, std::span<const double> y, const std::vector<double>& theta, double C,
                 bool fit_intercept, bool blocked, std::size_t block) {
  const std::size_t n = x.n_cols;
  auto rows_loss = [&](std::size_t begin, std::size_t end) {
    double s = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      const double* row = x.row(i);
      double f = fit_intercept ? theta[n] : 0.0;
      for (std::size_t j = 0; j < n; ++j) f += theta[j] * row[j];
      const double m = 1.0 - f * y[i];
      if (m > 0.0) s += m * m;
    }
    return s;
  };
  double loss = 0.0;
  if (blocked) {
    for (double part : linalg::map_blocks<double>(x.n_rows, block, rows_loss)) loss += part;
  } else {
    loss = rows_loss(0, x.n_rows);
  }
  double ww = 0.0;
  for (std::size_t j = 0; j < n; ++j) ww += theta[j] * theta[j];
  return 0.5 * ww + C * loss;
}

// The Newton system solved on its diagonally equilibrated form
// (D H D) u = D r, step = D u, D = diag(H)^-1/2: the same step, with the
// factorisation's accuracy independent of the columns' units.
std::optional<std::vector<double>> equilibrated_solve(std::vector<double>& h, std::size_t d, std::vector<double>& r) {
  std::vector<double> dscale(d);
  for (std::size_t j = 0; j < d; ++j) {
    const double hjj = h[j * d + j];
    if (!(hjj > 0.0) || !std::isfinite(hjj)) return std::nullopt;
    dscale[j] = 1.0 / std::sqrt(hjj);
  }
  for (std::size_t j = 0; j < d; ++j) {
    for (std::size_t k = 0; k < d; ++k) h[j * d + k] *= dscale[j] * dscale[k];
    r[j] *= dscale[j];
  }
  auto u = linalg::cholesky_solve(h, d, r);
  if (!u) return std::nullopt;
  for (std::size_t j = 0; j < d; ++j) (*u)[j] *= dscale[j];
  return u;
}

// Newton on the squared hinge. A step is taken only when it lowers F
// enough (halved up to 20 times; the full step is the usual case), so a
// fit never ends above where it started, and the gradient test is relative
// to the starting gradient alone, so the stop does not depend on the units.
NewtonResult newton_solve(const linalg::MatrixView& x, std::span<const double> y, double C, std::uint64_t max_iter,
                          double tol, bool fit_intercept, bool parallel) {
  const std::size_t rows = x.n_rows, n = x.n_cols;
  if (y.size() < rows) throw InputError(kFewerTargetsThanRows);
  const std::size_t d = n + (fit_intercept ? 1 : 0);
  std::vector<double> theta(d, 0.0);
  const std::uint64_t iterations = std::min<std::uint64_t>(max_iter, 100);
  double r0 = 0.0;
  const bool blocked = parallel && rows >= kParallelRows;
  const std::size_t block = std::max(kMinBlock, (rows + kMaxBlocks - 1) / kMaxBlocks);
  // One pass gives F, g and H at a point; an accepted full step's pass is
  // the next iteration's, so the usual iteration costs one pass, as before.
  struct Point {
    double f = 0.0;
    std::vector<double> g, h;
  };
  auto evaluate = [&](const std::vector<double>& at) {
    Point pt{0.0, std::vector<double>(d, 0.0), std::vector<double>(d * d, 0.0)};
    double loss = 0.0;
    if (blocked) {
      struct Part {
        std::vector<double> g, h;
        double loss = 0.0;
      };
      auto parts = linalg::map_blocks<Part>(rows, block, [&](std::size_t begin, std::size_t end) {
        Part p{std::vector<double>(d, 0.0), std::vector<double>(d * d, 0.0), 0.0};
        accumulate(x, y, at, C, fit_intercept, begin, end, p.g.data(), p.h.data(), &p.loss);
        return p;
      });
      for (const Part& p : parts) {
        for (std::size_t j = 0; j < d; ++j) pt.g[j] += p.g[j];
        for (std::size_t j = 0; j < d; ++j)
          for (std::size_t k = j; k < d; ++k) pt.h[j * d + k] += p.h[j * d + k];
        loss += p.loss;
      }
    } else {
      accumulate(x, y, at, C, fit_intercept, 0, rows, pt.g.data(), pt.h.data(), &loss);
    }
    double ww = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      pt.g[j] += at[j];
      pt.h[j * d + j] += 1.0;
      ww += at[j] * at[j];
    }
    if (fit_intercept) pt.h[n * d + n] += 1e-8;  // positive definite when no row is active
    for (std::size_t j = 0; j < d; ++j)
      for (std::size_t k = j + 1; k < d; ++k) pt.h[k * d + j] = pt.h[j * d + k];
    pt.f = 0.5 * ww + C * loss;
    return pt;
  };
  Point now;
  if (iterations > 0) now = evaluate(theta);
  std::vector<double> trial(d);
  for (std::uint64_t t = 0; t < iterations; ++t) {
    sys::check_interrupt();
    double ss = 0.0;
    for (double v : now.g) ss += v * v;
    const double norm = std::sqrt(ss);
    if (t == 0) r0 = norm;
    if (tol > 0.0 && norm <= tol * r0) break;
    std::vector<double> neg(d), h = now.h;
    for (std::size_t j = 0; j < d; ++j) neg[j] = -now.g[j];
    auto step = equilibrated_solve(h, d, neg);
    if (!step) break;
    double slope = 0.0;  // g . step, negative for a descent step
    for (std::size_t j = 0; j < d; ++j) slope += now.g[j] * (*step)[j];
    if (!(slope < 0.0)) break;
    // A step is taken only when it lowers F enough: the full step first
    // (the usual case), then halves of it, tested on F alone.
    for (std::size_t j = 0; j < d; ++j) trial[j] = theta[j] + (*step)[j];
    Point full = evaluate(trial);
    if (full.f <= now.f + 1e-4 * slope) {
      theta = trial;
      now = std::move(full);
      continue;
    }
    bool taken = false;
    double scale = 0.5;
    for (int k = 1; k < 20; ++k, scale *= 0.5) {
      for (std::size_t j = 0; j < d; ++j) trial[j] = theta[j] + scale * (*step)[j];
      if (objective(x, y, trial, C, fit_intercept, blocked, block) <= now.f + 1e-4 * scale * slope) {
        theta = trial;
        now = evaluate(theta);
        taken = true;
        break;
      }
    }
    if (!taken) break;  // no tested point is lower: the optimum to rounding
  }
  NewtonResult out;
  out.w.assign(theta.begin(), theta.begin() + static_cast<std::ptrdiff_t>(n));
  out.b = fit_intercept ? theta[n] : 0.0;
  return out;
}

// Beside an unpenalised intercept the columns are centred: w.x + b equals
// w.(x - mu) + (b + w.mu), and the penalty does not see b, so the problem is
// the same while its Hessian no longer carries the offsets.
struct CentredRows {
  std::vector<double> values, mean;
  linalg::MatrixView view;

  // A column whose offset is within its spread is left as it is (no shift
  // and any shift are equally exact); when every column is, the rows are
  // used in place.
  CentredRows(const linalg::MatrixView& x, bool centre) : view(x) {
    if (!centre) return;
    linalg::ColumnScales cs = linalg::column_scales(x, true);
    const std::size_t p = x.n_cols;
    bool any = false;
    for (std::size_t j = 0; j < p; ++j) {
      if (!cs.constant[j] && !(std::fabs(cs.mean[j]) > cs.scale[j])) cs.mean[j] = 0.0;
      any = any || cs.mean[j] != 0.0;
    }
    if (!any) return;
    mean = std::move(cs.mean);
    values.resize(x.size());
    for (std::size_t i = 0; i < x.n_rows; ++i) {
      const double* row = x.row(i);
      double* out = values.data() + i * p;
      for (std::size_t j = 0; j < p; ++j) out[j] = cs.constant[j] ? 0.0 : row[j] - mean[j];
    }
    view = linalg::MatrixView{values.data(), x.n_rows, p};
  }

  void shift_back(NewtonResult& r) const {
    if (mean.empty()) return;
    double shift = 0.0;
    for (std::size_t j = 0; j < mean.size() && j < r.w.size(); ++j) shift += r.w[j] * mean[j];
    r.b -= shift;
  }
};

}  // namespace

NewtonResult svm_l2_newton_solve(const linalg::MatrixView& x, std::span<const double> y, double C,
                                 std::uint64_t max_iter, double tol, bool fit_intercept, bool parallel) {
  if (y.size() < x.n_rows) throw InputError(kFewerTargetsThanRows);
  const CentredRows rows(x, fit_intercept);
  NewtonResult r = newton_solve(rows.view, y, C, max_iter, tol, fit_intercept, parallel);
  rows.shift_back(r);
  return r;
}

void linear_svc_fit(LinearSvcModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  const std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t k_count = classes.size();
  {
    // Each Newton run keeps its Hessian and factor; the two-class run adds
    // one partial per block of rows, the one-against-rest runs go side by side.
    const std::size_t rows = x.n_rows;
    const std::size_t blocks = linalg::block_count(rows, std::max(kMinBlock, (rows + kMaxBlocks - 1) / kMaxBlocks));
    const std::size_t side_by_side = std::min<std::size_t>(k_count, std::max(1u, std::thread::hardware_concurrency()));
    linalg::require_square_matrices(x.n_cols, k_count == 2 ? 2 + (rows >= kParallelRows ? blocks : 0) : 2 * side_by_side,
                                    1);
  }
  model.classes = classes;
  const CentredRows rows(x, model.fit_intercept && k_count > 0);
  auto targets_for = [&](std::int32_t positive) {
    std::vector<double> t(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) t[i] = labels[i] == positive ? 1.0 : -1.0;
    return t;
  };
  std::vector<std::vector<double>> coef;
  std::vector<double> intercepts;
  if (k_count == 2) {
    NewtonResult r = newton_solve(rows.view, targets_for(model.classes[1]), model.C, model.max_iter, model.tol,
                                  model.fit_intercept, true);
    rows.shift_back(r);
    coef.push_back(std::move(r.w));
    intercepts.push_back(r.b);
  } else {
    std::vector<NewtonResult> runs(k_count);
    linalg::for_each_index_watched(k_count, [&](std::size_t k) {
      runs[k] = newton_solve(rows.view, targets_for(model.classes[k]), model.C, model.max_iter, model.tol,
                             model.fit_intercept, false);
      rows.shift_back(runs[k]);
    });
    for (auto& r : runs) {
      coef.push_back(std::move(r.w));
      intercepts.push_back(r.b);
    }
  }
  model.coef = std::move(coef);
  model.intercepts = std::move(intercepts);
}

namespace {

double score(const LinearSvcModel& model, std::span<const double> row, std::size_t k) {
  return linalg::linalg_dot(row, model.coef[k]) + model.intercepts[k];
}

// The label of one row, its scores added into `scores`.
std::int32_t predict_row(const LinearSvcModel& model, std::span<const double> row, double& scores) {
  const auto& classes = model.classes;
  if (classes.size() == 2) {
    const double s = score(model, row, 0);
    scores += s;
    return s >= 0.0 ? classes[1] : classes[0];
  }
  double best = -std::numeric_limits<double>::infinity();
  std::size_t index = 0;
  const std::size_t m = std::min(model.coef.size(), model.intercepts.size());
  for (std::size_t k = 0; k < m; ++k) {
    const double s = score(model, row, k);
    scores += s;
    if (best < s) {
      best = s;
      index = k;
    }
  }
  return classes[index];
}

void require_fitted(const LinearSvcModel& model) {
  if (model.classes.empty() || model.coef.empty() || model.intercepts.size() < model.coef.size())
    throw InputError(kNotFitted);
}

}  // namespace

std::vector<double> linear_svc_decision_function(const LinearSvcModel& model, const linalg::MatrixView& x) {
  const std::size_t n = x.n_rows;
  const std::size_t m = std::min(model.coef.size(), model.intercepts.size());
  if (model.classes.size() == 2 && m >= 1) {
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = score(model, x.row_span(i), 0);
    return out;
  }
  const std::size_t k_count = std::min(model.classes.size(), m);
  std::vector<double> out(n * k_count);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < k_count; ++k) out[i * k_count + k] = score(model, x.row_span(i), k);
  return out;
}

std::vector<std::int32_t> linear_svc_collect_class_predictions(const linalg::MatrixView& x,
                                                               const LinearSvcModel& model, std::size_t first,
                                                               std::size_t end, linalg::ScoreWatch* watch) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  std::vector<std::int32_t> out;
  if (first >= end) return out;
  require_fitted(model);
  out.reserve(end - first);
  double scores = 0.0;
  for (std::size_t i = first; i < end; ++i) out.push_back(predict_row(model, x.row_span(i), scores));
  if (watch) watch->note(scores);
  return out;
}

std::vector<std::int32_t> linear_svc_predict(const LinearSvcModel& model, const linalg::MatrixView& x,
                                             linalg::ScoreWatch* watch) {
  const std::size_t n = x.n_rows;
  if (n < kParallelPredictRows) return linear_svc_collect_class_predictions(x, model, 0, n, watch);
  require_fitted(model);
  return linalg::watched_rows<std::int32_t>(
      n, 0, watch, [&](std::size_t i, double& scores) { return predict_row(model, x.row_span(i), scores); });
}

}  // namespace zq::ml::svm
