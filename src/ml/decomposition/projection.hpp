// What PCA and truncated SVD share: the eigen order of a Gram-type matrix,
// the sum of squares, and the projection X * components^T.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::decomposition {

// Indices 0..d-1 by eigenvalue, largest first; ties keep index order, NaN last.
std::vector<std::size_t> eigen_order(std::span<const double> eigenvalues);

// Sum of the squares of all values: serial below `parallel_cells` values,
// else row blocks on the pool added in block order.
double sum_of_squares(const linalg::MatrixView& x, std::size_t parallel_cells);

// out (n x m) = X (n x d) * C^T, C holding m rows of d values: the BLAS
// product when n*m*d exceeds 199,999, else one dot product per entry.
// Returns whether the BLAS path was taken.
bool project_rows(const linalg::MatrixView& x, std::span<const double> components, std::size_t m,
                  std::span<double> out);

}  // namespace zq::ml::decomposition
