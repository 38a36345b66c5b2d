// Elastic net (and lasso, l1_ratio = 1) by cyclic coordinate descent, with a
// Gram path for few columns and much data and a residual path otherwise.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/linear/checkpoint.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::linear {

struct ElasticNetModel {
  std::vector<double> coef;
  double intercept = 0.0;
  double alpha = 1.0;
  double l1_ratio = 0.5;
  std::uint64_t max_iter = 1000;
  double tol = 1e-4;
  std::uint64_t n_iter = 0;
  bool fit_intercept = true;
};

// Refuses fewer targets than rows (InputError) before touching the model.
void elastic_net_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                     const Checkpoint& checkpoint = {});
std::vector<double> linear_predict(const ElasticNetModel& model, const linalg::MatrixView& x);

// Four accumulators over the length of a (b at least as long).
double compute_dot_product_f64(std::span<const double> a, std::span<const double> b);

void elastic_net_fold_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> elastic_net_fold_predict(const ElasticNetModel& model, const linalg::MatrixView& x);

}  // namespace zq::ml::linear
