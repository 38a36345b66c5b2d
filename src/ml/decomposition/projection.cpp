/*
 * Turns raw solver output into ordered, sign-fixed components with their ratios, and multiplies
 * data by them. The eigenvalue-based fits order the eigenpairs first, then fill components and
 * ratios, and orient the signs last. Whitening and its inverse ask for the same floor, so the one
 * undoes the scale of the other. No state is kept between calls.
 */
#include "ml/decomposition/projection.hpp"

#include "ml/linalg/blas.hpp"
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/parallel.hpp"
#include "plot/statistical/common/sort_order.hpp"

#include <cmath>
#include <limits>

namespace zq::ml::decomposition {

namespace {
// The product n*m*d must exceed this: 1000 rows, 10 components and 20 features make 200,000 and go
// to BLAS, while 19 features make 190,000 and stay in the plain loops.
constexpr std::size_t kBlasWork = 199999;
constexpr std::size_t kSquaresBlockRows = 4096;
}  // namespace

std::vector<std::size_t> eigen_order(std::span<const double> eigenvalues) {
  return plot::sort_order_permutation(eigenvalues.size(), eigenvalues, {}, "desc");
}

void orient_components(std::vector<double>& components, std::size_t k, std::size_t d) {
  for (std::size_t i = 0; i < k; ++i) {
    double* row = components.data() + i * d;
    std::size_t at = 0;
    // The strict comparison keeps the first of equal magnitudes: {-3, 3, 1} picks index 0 and is
    // flipped to {3, -3, -1}.
    for (std::size_t j = 1; j < d; ++j)
      if (std::fabs(row[j]) > std::fabs(row[at])) at = j;
    if (d > 0 && row[at] < 0.0)
      for (std::size_t j = 0; j < d; ++j) row[j] = -row[j];
  }
}

double variance_ratio(double variance, double total) { return total == 0.0 ? variance * 0.0 : variance / total; }

double whitening_floor(std::span<const double> explained_variance) {
  double largest = 0.0;
  for (double v : explained_variance)
    if (v > largest) largest = v;
  // Variances {4, 0} give a floor near 8.9e-16, so whitening divides the second component by a
  // small root and not by zero.
  return largest > 0.0 ? largest * std::numeric_limits<double>::epsilon() : 1e-15;
}

double sum_of_squares(const linalg::MatrixView& x, std::size_t parallel_cells) {
  auto rows = [&](std::size_t begin, std::size_t end) {
    double s = 0.0;
    for (std::size_t i = begin * x.n_cols; i < end * x.n_cols; ++i) s += x.values[i] * x.values[i];
    return s;
  };
  if (x.size() < parallel_cells) return rows(0, x.n_rows);
  double total = 0.0;
  for (double part : linalg::map_blocks<double>(x.n_rows, kSquaresBlockRows, rows)) total += part;
  return total;
}

bool project_rows(const linalg::MatrixView& x, std::span<const double> c, std::size_t m, std::span<double> out) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  if (n == 0 || m == 0) return false;
  if (d == 0) {
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n * m), 0.0);
    return false;
  }
  if (n * m * d > kBlasWork) {
    // Row blocks on the pool, each one BLAS call into its own rows of out.
    linalg::for_blocks(n, linalg::product_block_rows(n, m, d), [&](std::size_t, std::size_t b, std::size_t e) {
      sys::check_interrupt();
      // With a beta of 0 the old contents of out are not read, so the caller need not clear them.
      linalg::blas::gemm(CblasNoTrans, CblasTrans, e - b, m, d, 1.0, x.values + b * d, d, c.data(), d, 0.0,
                         out.data() + b * m, m);
    });
    return true;
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < m; ++j) {
      double s = 0.0;
      for (std::size_t t = 0; t < d; ++t) s += x.values[i * d + t] * c[j * d + t];
      out[i * m + j] = s;
    }
  return false;
}

}  // namespace zq::ml::decomposition
