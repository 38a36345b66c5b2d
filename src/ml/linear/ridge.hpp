// Ridge regression in closed form, and the ridge classifier built on it.
#pragma once

#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::linear {

struct RidgeModel {
  std::vector<double> coef;
  double intercept = 0.0;
  double alpha = 1.0;
  bool fit_intercept = true;
};

// The library's least-squares solver with the penalty (ml/linalg/least_squares.hpp):
// the normal equations where they are safe, the n × n form when X has more
// columns than rows.
void ridge_fit(RidgeModel& model, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> ridge_predict(const RidgeModel& model, const linalg::MatrixView& x);

struct RidgeClassifierModel {
  RidgeModel ridge;  // fit_intercept always true for the Python class
  std::vector<std::int32_t> classes;
  std::vector<std::vector<double>> coefs;  // one vector for K <= 2, K otherwise
  std::vector<double> intercepts;
};

// Refuses empty labels and fewer labels than rows (InputError) before any
// state changes; the class list comes from all labels.
void ridge_classifier_fit(RidgeClassifierModel& model, const linalg::MatrixView& x,
                          std::span<const std::int32_t> labels);
// Refuses a model without classes when X has rows (InputError).
std::vector<std::int32_t> ridge_classifier_predict(const RidgeClassifierModel& model, const linalg::MatrixView& x,
                                                  linalg::ScoreWatch* watch = nullptr);

}  // namespace zq::ml::linear
