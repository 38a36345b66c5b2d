// What PCA and truncated SVD share: the eigen order of a Gram-type matrix,
// the orientation of components, the ratios and whitening floors relative to
// the data's own size, the sum of squares, and the projection X * components^T.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::decomposition {

// Indices 0..d-1 by eigenvalue, largest first; ties keep index order, NaN last.
std::vector<std::size_t> eigen_order(std::span<const double> eigenvalues);

// Turns each of the k components (rows of d values) so that its entry of
// largest magnitude (the first such) is positive: the solvers' vectors are
// defined up to their sign, and this makes every solver give the same one.
void orient_components(std::vector<double>& components, std::size_t k, std::size_t d);

// A component's share of the total: variance over total, and, where the
// total is exactly 0 (no spread at all), 0 (NaN where the variance is NaN).
double variance_ratio(double variance, double total);

// The floor under an explained variance that whitening divides by: relative
// to the largest (machine epsilon of it); with no variance at all, 1e-15.
double whitening_floor(std::span<const double> explained_variance);

// Sum of the squares of all values: serial below `parallel_cells` values,
// else row blocks on the pool added in block order.
double sum_of_squares(const linalg::MatrixView& x, std::size_t parallel_cells);

// out (n x m) = X (n x d) * C^T, C holding m rows of d values: the BLAS
// product when n*m*d exceeds 199,999, else one dot product per entry.
// Returns whether the BLAS path was taken.
bool project_rows(const linalg::MatrixView& x, std::span<const double> components, std::size_t m,
                  std::span<double> out);

}  // namespace zq::ml::decomposition
