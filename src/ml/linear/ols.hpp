// Ordinary least squares, by the library's one least-squares solver
// (ml/linalg/least_squares.hpp).
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linear {

struct OlsModel {
  std::vector<double> coef;
  double intercept = 0.0;
  bool fit_intercept = true;
};

// Fits in place on the first n_rows targets; refuses fewer targets than rows
// (InputError) before touching the model.
void ols_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> ols_predict(const OlsModel& model, const linalg::MatrixView& x);

// The fold entries of the model-selection searches.
void ols_fold_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> ols_fold_predict(const OlsModel& model, const linalg::MatrixView& x);

// coef . row + intercept for every row, the intercept added unless exactly 0.
std::vector<double> linear_rows(const linalg::MatrixView& x, std::span<const double> coef, double intercept);

}  // namespace zq::ml::linear
