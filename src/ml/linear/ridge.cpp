/*
 * Fits ridge regression through the shared least-squares solver and builds a classifier on it by
 * turning labels into +1/-1 targets. Up to two classes need one weight vector, kept both in the
 * inner ridge model and in coefs; with more, one solve gives a vector per class and the inner
 * model keeps its former coef. Class prediction reads just classes, coefs and intercepts.
 */
#include "ml/linear/ridge.hpp"

#include "ml/linalg/labels.hpp"
#include "ml/linalg/least_squares.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linear/ols.hpp"

#include <limits>

namespace zq::ml::linear {

namespace {

// At the threshold of 4096 rows the pool gets four blocks of 1024; one row fewer is labelled as a
// single range.
constexpr std::size_t kParallelPredictRows = 4096;
constexpr std::size_t kPredictBlock = 1024;

}  // namespace

void ridge_fit(RidgeModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  linalg::LinearProblem problem{x, {y.data(), 1, x.n_rows}, model.fit_intercept, model.alpha};
  linalg::LinearSolution s = linalg::solve_linear(problem);
  model.coef = std::move(s.coef[0]);
  model.intercept = s.intercept[0];
}

std::vector<double> ridge_predict(const RidgeModel& model, const linalg::MatrixView& x) {
  return linear_rows(x, model.coef, model.intercept);
}

void ridge_classifier_fit(RidgeClassifierModel& model, const linalg::MatrixView& x,
                          std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  const std::size_t n = x.n_rows;
  model.classes = linalg::unique_sorted_labels(labels);
  const std::size_t k_count = model.classes.size();
  if (k_count <= 2) {
    // The larger label is coded +1: labels {3, 7} give -1 for 3 and +1 for 7. With a single class,
    // that class is the positive one and every code is +1.
    const std::int32_t positive = model.classes[k_count - 1];
    std::vector<double> codes(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) codes[i] = labels[i] == positive ? 1.0 : -1.0;
    ridge_fit(model.ridge, x, codes);
    model.coefs = {model.ridge.coef};
    model.intercepts = {model.ridge.intercept};
    return;
  }
  // One against the rest: every class's codes are a target of one solve,
  // which factors the shared matrix once.
  std::vector<double> codes(k_count * n);
  // The codes lie class after class, one target row each: with n = 100, row 5 of class 2 is at
  // 205.
  for (std::size_t c = 0; c < k_count; ++c)
    for (std::size_t i = 0; i < n; ++i) codes[c * n + i] = labels[i] == model.classes[c] ? 1.0 : -1.0;
  linalg::LinearProblem problem{x, {codes.data(), k_count, n}, model.ridge.fit_intercept, model.ridge.alpha};
  linalg::LinearSolution s = linalg::solve_linear(problem);
  model.coefs = std::move(s.coef);
  model.intercepts = std::move(s.intercept);
}

std::vector<std::int32_t> ridge_classifier_predict(const RidgeClassifierModel& model, const linalg::MatrixView& x,
                                                  linalg::ScoreWatch* watch) {
  std::vector<std::int32_t> out;
  if (x.n_rows == 0) return out;
  if (model.classes.empty() || model.coefs.empty() || model.intercepts.size() < model.coefs.size())
    throw InputError(kNotFitted);
  out.resize(x.n_rows);
  const std::size_t k_count = model.classes.size();
  auto score = [&](const double* row, std::size_t k, double& scores) {
    const auto& w = model.coefs[k];
    // The sum covers the columns that row and weights share, so a width mismatch reads past
    // neither.
    const std::size_t m = std::min(x.n_cols, w.size());
    double s = model.intercepts[k];
    for (std::size_t j = 0; j < m; ++j) s = s + row[j] * w[j];
    scores += s;
    return s;
  };
  // The label of row i, its scores added into `scores`.
  auto label_of = [&](std::size_t i, double& scores) {
    const double* row = x.row(i);
    // A score of exactly 0 goes to the larger label, while NaN fails the comparison and gives
    // classes[0].
    if (k_count < 3) return score(row, 0, scores) >= 0.0 ? model.classes[k_count - 1] : model.classes[0];
    double best = -std::numeric_limits<double>::infinity();
    std::int32_t label = model.classes[0];
    const std::size_t m = std::min(model.coefs.size(), k_count);
    for (std::size_t k = 0; k < m; ++k) {
      const double s = score(row, k, scores);
      // The strict comparison keeps the earlier, smaller label on a tie. A NaN score never wins,
      // so a row with nothing but NaN scores keeps classes[0].
      if (best < s) {
        best = s;
        label = model.classes[k];
      }
    }
    return label;
  };
  // Each row's label depends on that row alone, so large inputs are labelled
  // in blocks on the pool with the same result as the serial loop.
  if (x.n_rows < kParallelPredictRows) {
    linalg::watched_range(0, x.n_rows, watch, out.data(), label_of);
  } else {
    linalg::for_blocks(x.n_rows, kPredictBlock, [&](std::size_t, std::size_t begin, std::size_t end) {
      linalg::watched_range(begin, end, watch, out.data(), label_of);
    });
  }
  return out;
}

}  // namespace zq::ml::linear
