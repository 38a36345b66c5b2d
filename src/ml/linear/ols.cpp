/*
 * Fits a linear model by handing the shared solver one target row with zero penalty, and predicts
 * through linear_rows, which ridge and SGD regression use as well.
 */
#include "ml/linear/ols.hpp"

#include "ml/linalg/kernels.hpp"
#include "ml/linalg/least_squares.hpp"

namespace zq::ml::linear {

std::vector<double> linear_rows(const linalg::MatrixView& x, std::span<const double> coef, double intercept) {
  std::vector<double> out = linalg::linalg_matvec(x, coef);
  // Skipping a zero intercept saves a pass and leaves a product of -0.0 as it is, since -0.0 + 0.0
  // would turn it into 0.0.
  if (intercept != 0.0)
    for (double& v : out) v += intercept;
  return out;
}

void ols_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  linalg::LinearProblem problem{x, {y.data(), 1, x.n_rows}, model.fit_intercept, 0.0};
  linalg::LinearSolution s = linalg::solve_linear(problem);
  model.coef = std::move(s.coef[0]);
  model.intercept = s.intercept[0];
}

std::vector<double> ols_predict(const OlsModel& model, const linalg::MatrixView& x) {
  return linear_rows(x, model.coef, model.intercept);
}

void ols_fold_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y) { ols_fit(model, x, y); }
std::vector<double> ols_fold_predict(const OlsModel& model, const linalg::MatrixView& x) {
  return ols_predict(model, x);
}

}  // namespace zq::ml::linear
