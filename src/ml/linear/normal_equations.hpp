// The centred normal equations of least squares and ridge, built in one pass:
// serially up to 1023 rows, else in chunks of 2048 rows on the pool (four rows
// per inner step) whose partial sums are added in chunk order; a wide input
// also splits each chunk's output rows over tasks (the same sums).
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linear {

struct NormalEquations {
  std::vector<double> a;   // d x d, full symmetric after build
  std::vector<double> b;   // d
  std::vector<double> mu;  // column means (zeros without intercept)
  double ybar = 0.0;       // target mean (0.0 without intercept)
};

// Raw sums of X^T X (upper triangle) and X^T y over all rows.
void accumulate_normal_sums(const linalg::MatrixView& x, const double* y, double* a, double* b);

// Means (with intercept), raw sums, centring, mirroring.
NormalEquations build_normal_equations(const linalg::MatrixView& x, std::span<const double> y, bool fit_intercept);

// X with the means subtracted from every column (a new copy).
std::vector<double> centred_copy(const linalg::MatrixView& x, std::span<const double> mu);

}  // namespace zq::ml::linear
