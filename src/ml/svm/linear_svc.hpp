// Linear support vector classifier: a primal Newton solver for the squared
// hinge loss with an L2 penalty, two-class or one against the rest.
#pragma once

#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::svm {

struct NewtonResult {
  std::vector<double> w;
  double b = 0.0;
};

// One two-class problem on +1 / -1 targets (the first n_rows are read). With
// `parallel` and 4096 rows or more, the gradient and Hessian are summed over
// fixed blocks of rows whose partial sums are added in block order.
NewtonResult svm_l2_newton_solve(const linalg::MatrixView& x, std::span<const double> y, double C,
                                 std::uint64_t max_iter, double tol, bool fit_intercept, bool parallel);

struct LinearSvcModel {
  std::vector<std::int32_t> classes;
  std::vector<std::vector<double>> coef;
  std::vector<double> intercepts;
  double C = 1.0;
  std::uint64_t max_iter = 1000;
  double tol = 1e-4;
  bool fit_intercept = true;
};

// Refuses empty labels and fewer labels than rows (InputError) before any
// state changes.
void linear_svc_fit(LinearSvcModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels);
// One value per row for two classes, else rows x K row by row (empty before a fit).
std::vector<double> linear_svc_decision_function(const LinearSvcModel& model, const linalg::MatrixView& x);
// Serial below 512 rows, on the pool from 512; a model without classes raises
// InputError when X has rows. A watch notes every score (see
// linalg::ScoreWatch).
std::vector<std::int32_t> linear_svc_predict(const LinearSvcModel& model, const linalg::MatrixView& x,
                                             linalg::ScoreWatch* watch = nullptr);
std::vector<std::int32_t> linear_svc_collect_class_predictions(const linalg::MatrixView& x,
                                                               const LinearSvcModel& model, std::size_t first,
                                                               std::size_t end, linalg::ScoreWatch* watch = nullptr);

}  // namespace zq::ml::svm
