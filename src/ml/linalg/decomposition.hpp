// Spectral routines for PCA and truncated SVD, and the two dense products
// they use. The eigenpairs and SVDs are LAPACK's (exact to the rounding of
// the data); the randomized decomposition keeps its Gaussian range finder,
// whose every cut-off is relative to the matrix's own size. Deterministic:
// every random start comes from a fixed seed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zq::ml::linalg {

struct EigenResult {
  std::vector<double> values;   // `top` values, increasing
  std::vector<double> vectors;  // m x top, row-major: column i is the unit eigenvector of values[i]
};
// The `top` largest eigenpairs of the symmetric m x m matrix a (row-major,
// at least m*m values; its triangles are taken to be equal).
EigenResult linalg_symmetric_eigen(std::span<const double> a, std::size_t m, std::size_t top);
inline EigenResult linalg_symmetric_eigen(std::span<const double> a, std::size_t m) {
  return linalg_symmetric_eigen(a, m, m);
}

struct SvdResult {
  std::vector<double> u;   // rows x k, column i is the i-th left vector
  std::vector<double> s;   // k singular values, decreasing
  std::vector<double> vt;  // k x cols, row i is the i-th right vector
  std::size_t k = 0;
};
// The thin SVD of a (rows x cols, row-major; destroyed): k = min(rows, cols)
// triplets, the left vectors only when asked.
SvdResult linalg_thin_svd(double* a, std::size_t rows, std::size_t cols, bool want_u);
// The same without U for a tall a held column by column (rows x cols,
// column-major, rows >= cols; destroyed): its R factor first, then the
// SVD of R (exact: the same singular values and right vectors).
SvdResult linalg_tall_svd_right(double* a, std::size_t rows, std::size_t cols);
// Randomized truncated SVD: oversampling p, q power iterations; min(n, d, k)
// components.
SvdResult linalg_randomized_svd(std::span<const double> x, std::size_t n, std::size_t d, std::size_t k,
                                std::size_t p, std::size_t q);

// out[0..r*t) = a (r x s) * b (s x t).
void linalg_matrix_product(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                           std::size_t t, std::span<double> out);
// out[0..s*t) = a^T * b, with a r x s and b r x t.
void linalg_matmul_transposed(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                              std::size_t t, std::span<double> out);

}  // namespace zq::ml::linalg
