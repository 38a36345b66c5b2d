// Spectral routines for PCA and truncated SVD, and the two dense products
// they use. Deterministic: every random start comes from a fixed seed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zq::ml::linalg {

struct EigenResult {
  std::vector<double> values;   // m values, in the order of the rotated diagonal (unsorted)
  std::vector<double> vectors;  // m x m, column i is the eigenvector of values[i]
};
// Cyclic Jacobi rotations on a symmetric m x m matrix (at least m*m values).
EigenResult linalg_symmetric_eigen(std::span<const double> a, std::size_t m);

struct SvdResult {
  std::vector<double> u;   // rows x k, column i is the i-th left vector
  std::vector<double> s;   // k singular values
  std::vector<double> vt;  // k x cols, row i is the i-th right vector
  std::size_t k = 0;
};
// Power iteration with deflation; min(rows, cols, k) components.
SvdResult linalg_power_svd(std::span<const double> a, std::size_t rows, std::size_t cols, std::size_t k,
                           std::size_t max_iter);
// Randomized truncated SVD: oversampling p, q power iterations.
SvdResult linalg_randomized_svd(std::span<const double> x, std::size_t n, std::size_t d, std::size_t k,
                                std::size_t p, std::size_t q);

// out[0..r*t) = a (r x s) * b (s x t).
void linalg_matrix_product(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                           std::size_t t, std::span<double> out);
// out[0..s*t) = a^T * b, with a r x s and b r x t.
void linalg_matmul_transposed(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                              std::size_t t, std::span<double> out);

}  // namespace zq::ml::linalg
