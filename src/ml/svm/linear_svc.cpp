#include "ml/svm/linear_svc.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linalg/solve.hpp"
#include "ml/linalg/square_budget.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace zq::ml::svm {

namespace {

constexpr std::size_t kParallelRows = 4096;
constexpr std::size_t kMinBlock = 2048;
constexpr std::size_t kMaxBlocks = 256;
constexpr std::size_t kParallelPredictRows = 512;

// Adds the active rows of [begin, end) into g and the upper triangle of H.
void accumulate(const linalg::MatrixView& x, std::span<const double> y, const std::vector<double>& theta, double C,
                bool fit_intercept, std::size_t begin, std::size_t end, double* g, double* h) {
  const std::size_t n = x.n_cols, d = theta.size();
  const double two_c = 2.0 * C;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    double f = fit_intercept ? theta[n] : 0.0;
    for (std::size_t j = 0; j < n; ++j) f += theta[j] * row[j];
    const double m = f * y[i];
    if (!(m < 1.0)) continue;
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

NewtonResult svm_l2_newton_solve(const linalg::MatrixView& x, std::span<const double> y, double C,
                                 std::uint64_t max_iter, double tol, bool fit_intercept, bool parallel) {
  const std::size_t rows = x.n_rows, n = x.n_cols;
  if (y.size() < rows) throw InputError(kFewerTargetsThanRows);
  const std::size_t d = n + (fit_intercept ? 1 : 0);
  std::vector<double> theta(d, 0.0);
  const std::uint64_t iterations = std::min<std::uint64_t>(max_iter, 100);
  double r0 = 0.0;
  const bool blocked = parallel && rows >= kParallelRows;
  const std::size_t block = std::max(kMinBlock, (rows + kMaxBlocks - 1) / kMaxBlocks);
  for (std::uint64_t t = 0; t < iterations; ++t) {
    sys::check_interrupt();
    std::vector<double> g(d, 0.0), h(d * d, 0.0);
    if (blocked) {
      struct Part {
        std::vector<double> g, h;
      };
      auto parts = linalg::map_blocks<Part>(rows, block, [&](std::size_t begin, std::size_t end) {
        Part p{std::vector<double>(d, 0.0), std::vector<double>(d * d, 0.0)};
        accumulate(x, y, theta, C, fit_intercept, begin, end, p.g.data(), p.h.data());
        return p;
      });
      for (const Part& p : parts) {
        for (std::size_t j = 0; j < d; ++j) g[j] += p.g[j];
        for (std::size_t j = 0; j < d; ++j)
          for (std::size_t k = j; k < d; ++k) h[j * d + k] += p.h[j * d + k];
      }
    } else {
      accumulate(x, y, theta, C, fit_intercept, 0, rows, g.data(), h.data());
    }
    for (std::size_t j = 0; j < n; ++j) {
      g[j] += theta[j];
      h[j * d + j] += 1.0;
    }
    if (fit_intercept) h[n * d + n] += 1e-8;
    for (std::size_t j = 0; j < d; ++j)
      for (std::size_t k = j + 1; k < d; ++k) h[k * d + j] = h[j * d + k];
    double ss = 0.0;
    for (double v : g) ss += v * v;
    const double norm = std::sqrt(ss);
    if (t == 0) r0 = norm;
    if (norm < tol * std::max(r0, 1.0)) break;
    for (double& v : g) v = -v;
    auto step = linalg::cholesky_solve(h, d, g);
    if (!step) break;
    for (std::size_t j = 0; j < d; ++j) theta[j] += (*step)[j];
  }
  NewtonResult out;
  out.w.assign(theta.begin(), theta.begin() + static_cast<std::ptrdiff_t>(n));
  out.b = fit_intercept ? theta[n] : 0.0;
  return out;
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
  auto targets_for = [&](std::int32_t positive) {
    std::vector<double> t(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) t[i] = labels[i] == positive ? 1.0 : -1.0;
    return t;
  };
  std::vector<std::vector<double>> coef;
  std::vector<double> intercepts;
  if (k_count == 2) {
    NewtonResult r = svm_l2_newton_solve(x, targets_for(model.classes[1]), model.C, model.max_iter, model.tol,
                                         model.fit_intercept, true);
    coef.push_back(std::move(r.w));
    intercepts.push_back(r.b);
  } else {
    std::vector<NewtonResult> runs(k_count);
    linalg::for_each_index_watched(k_count, [&](std::size_t k) {
      runs[k] = svm_l2_newton_solve(x, targets_for(model.classes[k]), model.C, model.max_iter, model.tol,
                                    model.fit_intercept, false);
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
