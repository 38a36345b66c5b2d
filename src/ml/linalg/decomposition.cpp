#include "ml/linalg/decomposition.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/gram_schmidt.hpp"
#include "ml/linalg/lapack.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/random.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq::ml::linalg {

namespace {

constexpr std::size_t kProductSerialWork = 4095;

void need(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

// The products of the randomized decomposition: the serial loop up to 4,095
// multiply-adds, pooled row blocks above.
void tall_product_of(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t, double* out) {
  if (r * s * t > kProductSerialWork) tall_product(a, r, s, b, t, out);
  else linalg_matrix_product({a, r * s}, r, s, {b, s * t}, t, {out, r * t});
}

void tall_transposed_product_of(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t,
                                double* out) {
  if (r * s * t > kProductSerialWork) tall_transposed_product(a, r, s, b, t, out);
  else linalg_matmul_transposed({a, r * s}, r, s, {b, r * t}, t, {out, s * t});
}

// The Frobenius norm of x, its rows' squares summed by blocks in order.
double frobenius_norm(std::span<const double> x, std::size_t n, std::size_t d) {
  double squares = 0.0;
  for (double part : map_blocks<double>(n, 4096, [&](std::size_t b, std::size_t e) {
         double s = 0.0;
         for (std::size_t i = b * d; i < e * d; ++i) s += x[i] * x[i];
         return s;
       }))
    squares += part;
  return std::sqrt(squares);
}

}  // namespace

EigenResult linalg_symmetric_eigen(std::span<const double> a, std::size_t m, std::size_t top) {
  need(a.size() >= m * m, "matrix shorter than m * m");
  top = std::min(top, m);
  // The row-major lower triangle is LAPACK's upper one; its own lower
  // triangle, read here, is the row-major upper triangle: equal by symmetry.
  std::vector<double> work(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m * m));
  lapack::Eigenpairs e = lapack::top_eigenpairs(m, work.data(), top);
  EigenResult out;
  out.values = std::move(e.values);
  const std::size_t found = out.values.size();
  out.vectors.resize(m * found);
  for (std::size_t i = 0; i < found; ++i)
    for (std::size_t j = 0; j < m; ++j) out.vectors[j * found + i] = e.vectors[i * m + j];
  return out;
}

SvdResult linalg_thin_svd(double* a, std::size_t rows, std::size_t cols, bool want_u) {
  // Row-major a is the column-major aᵀ (cols x rows), whose SVD is V S Uᵀ:
  // LAPACK's left vectors of aᵀ, column-major, are the rows of Vᵀ row-major,
  // and its right vectors the columns of U.
  // Without U, a nearly square a takes LAPACK's left vectors of aᵀ alone
  // (the right ones are never formed); a longer side is reduced by dgesdd's
  // own QR or LQ first, which pays more.
  const std::size_t longer = std::max(rows, cols), shorter = std::min(rows, cols);
  const bool nearly_square = 6 * longer < 11 * shorter;
  lapack::ThinSvd t = !want_u && nearly_square ? lapack::svd_left(cols, rows, a)
                                               : lapack::thin_svd(cols, rows, a, true, want_u);
  SvdResult out;
  out.k = t.s.size();
  out.s = std::move(t.s);
  out.vt = std::move(t.u);
  if (want_u) out.u = std::move(t.vt);
  return out;
}

SvdResult linalg_tall_svd_right(double* a, std::size_t rows, std::size_t cols) {
  lapack::ThinSvd t = lapack::tall_svd_right(rows, cols, a);
  SvdResult out;
  out.k = t.s.size();
  out.s = std::move(t.s);
  // LAPACK's vt is column-major (ld k): row i of Vᵀ, a right vector, is
  // strided there and contiguous here.
  const std::size_t k = out.k;
  out.vt.resize(k * cols);
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j < cols; ++j) out.vt[i * cols + j] = t.vt[i + j * k];
  return out;
}

SvdResult linalg_randomized_svd(std::span<const double> x, std::size_t n, std::size_t d, std::size_t k,
                                std::size_t p, std::size_t q) {
  need(x.size() >= n * d, "matrix shorter than n * d");
  const std::size_t l = std::min({n, d, k});
  const std::size_t m = std::min({n, d, l + p});
  // Gaussian test matrix by Box-Muller, d x m.
  std::vector<double> omega(d * m);
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  constexpr double kTwoPowMinus53 = 0x1p-53;
  std::size_t j = 0;
  for (; j + 2 <= omega.size(); j += 2) {
    const double u1 = static_cast<double>(splitmix_step(s) >> 11) * kTwoPowMinus53;
    const double u2 = static_cast<double>(splitmix_step(s) >> 11) * kTwoPowMinus53;
    const double r = std::sqrt(-2.0 * std::log(std::max(u1, 1e-300)));
    const double angle = u2 * 6.283185307179586;
    omega[j] = r * std::cos(angle);
    omega[j + 1] = r * std::sin(angle);
  }
  if (j < omega.size()) omega[j] = static_cast<double>(splitmix_step(s) >> 11) * kTwoPowMinus53 - 0.5;

  // The panels: Y (n × m) and Z (d × m) are orthonormalised in place; the
  // products with x go through pooled row blocks.
  // The panels' columns are at most the size of x times that of the test
  // matrix's: a column left with less than 1e-15 of x's own norm depends on
  // the others (a floor that follows the data's scale).
  const double floor = 1e-15 * frobenius_norm(x, n, d);
  std::vector<double> y(n * m), z(d * m);
  tall_product_of(x.data(), n, d, omega.data(), m, y.data());
  for (std::size_t it = 0; it < q; ++it) {
    sys::check_interrupt();
    orthonormalise_columns(y.data(), n, m, nullptr, floor);
    tall_transposed_product_of(x.data(), n, d, y.data(), m, z.data());
    orthonormalise_columns(z.data(), d, m, nullptr, floor);
    tall_product_of(x.data(), n, d, z.data(), m, y.data());
  }
  orthonormalise_columns(y.data(), n, m, nullptr, floor);
  // The small m x d problem B = Qᵀ X, decomposed exactly; its leading l
  // triplets, the left vectors carried back by Q.
  std::vector<double> b(m * d);
  tall_transposed_product_of(y.data(), n, m, x.data(), d, b.data());
  SvdResult small = linalg_thin_svd(b.data(), m, d, true);
  const std::size_t kept = std::min(l, small.k);
  SvdResult out;
  out.k = kept;
  out.s.assign(small.s.begin(), small.s.begin() + static_cast<std::ptrdiff_t>(kept));
  out.vt.assign(small.vt.begin(), small.vt.begin() + static_cast<std::ptrdiff_t>(kept * d));
  std::vector<double> u_small(m * kept);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t c = 0; c < kept; ++c) u_small[i * kept + c] = small.u[i * small.k + c];
  out.u.assign(n * kept, 0.0);
  tall_product_of(y.data(), n, m, u_small.data(), kept, out.u.data());
  return out;
}

void linalg_matrix_product(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                           std::size_t t, std::span<double> out) {
  need(out.size() >= r * t, "output shorter than r * t");
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(r * t), 0.0);
  if (r == 0 || s == 0 || t == 0) return;
  need(a.size() >= r * s && b.size() >= s * t, "operands too short");
  if (r * s * t > kProductSerialWork) {
    blas::gemm(CblasNoTrans, CblasNoTrans, r, t, s, 1.0, a.data(), s, b.data(), t, 0.0, out.data(), t);
    return;
  }
  for (std::size_t i = 0; i < r; ++i)
    for (std::size_t j = 0; j < s; ++j) {
      const double w = a[i * s + j];
      for (std::size_t c = 0; c < t; ++c) out[i * t + c] = b[j * t + c] * w + out[i * t + c];
    }
}

void linalg_matmul_transposed(std::span<const double> a, std::size_t r, std::size_t s, std::span<const double> b,
                              std::size_t t, std::span<double> out) {
  need(out.size() >= s * t, "output shorter than s * t");
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(s * t), 0.0);
  if (r == 0 || s == 0 || t == 0) return;
  need(a.size() >= r * s && b.size() >= r * t, "operands too short");
  if (r * s * t > kProductSerialWork) {
    blas::gemm(CblasTrans, CblasNoTrans, s, t, r, 1.0, a.data(), s, b.data(), t, 0.0, out.data(), t);
    return;
  }
  for (std::size_t i = 0; i < r; ++i)
    for (std::size_t j = 0; j < s; ++j) {
      const double w = a[i * s + j];
      for (std::size_t c = 0; c < t; ++c) out[j * t + c] = b[i * t + c] * w + out[j * t + c];
    }
}

}  // namespace zq::ml::linalg
