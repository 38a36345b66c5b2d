// Small dense solves: Cholesky for symmetric positive definite systems (an
// absent result when the matrix is not positive definite: Newton steps of
// the linear SVMs and logistic regression), and the QR factors of modified
// Gram-Schmidt. Least squares is ml/linalg/least_squares.hpp.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <optional>
#include <span>
#include <vector>

namespace zq::ml::linalg {

// Reads only the lower triangle of A (p x p, row-major).
std::optional<std::vector<double>> cholesky_factor(std::span<const double> a, std::size_t p);
// Solves L L^T x = b.
std::vector<double> cholesky_substitute(std::span<const double> l, std::size_t p, std::span<const double> b);
std::optional<std::vector<double>> cholesky_solve(std::span<const double> a, std::size_t p, std::span<const double> b);
// The reciprocal of the 1-norm condition number of A = L Lᵀ, estimated by
// Hager and Higham's method (LAPACK's dlacn2: a few solves with L), where
// `norm1` is A's 1-norm. For where LAPACK's own estimate cannot run.
double cholesky_rcond_estimate(std::span<const double> l, std::size_t p, double norm1);

struct QrFactors {
  std::vector<double> q;  // n x p, row-major
  std::vector<double> r;  // p x p, upper triangular
};
QrFactors linalg_qr_mgs(const MatrixView& x);

}  // namespace zq::ml::linalg
