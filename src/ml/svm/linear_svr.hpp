// Linear support vector regression: dual coordinate descent on the
// epsilon-insensitive loss over a shuffled row order with a fixed seed.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::svm {

struct LinearSvrModel {
  std::vector<double> coef;
  double C = 1.0;
  double epsilon = 0.1;
  std::uint64_t max_iter = 1000;
  double tol = 1e-4;
  double intercept = 0.0;
  bool fit_intercept = true;
};

// Refuses fewer targets than rows, and a negative or NaN C once an update is
// due (InputError), before the model changes.
void linear_svr_fit(LinearSvrModel& model, const linalg::MatrixView& x, std::span<const double> y);
// Serial below 512 rows, on the pool from 512; the same values either way.
std::vector<double> linear_svr_predict(const LinearSvrModel& model, const linalg::MatrixView& x);
std::vector<double> linear_svr_collect_values(const LinearSvrModel& model, const linalg::MatrixView& x,
                                              std::size_t first, std::size_t end);

}  // namespace zq::ml::svm
