#include "ml/linalg/decomposition.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/gram_schmidt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/lanes.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linalg/solve.hpp"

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

double sum_squares(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return s;
}

void scale_if_above(std::vector<double>& v, double norm) {
  if (norm > 1e-15) {
    const double inv = 1.0 / norm;
    for (double& x : v) x *= inv;
  }
}

}  // namespace

namespace {

// Cyclic Jacobi sweeps on t, the transpose of the input (m × m), with vt the
// transpose of the eigenvector matrix. Every value the textbook loops read
// from a column of the input (a[l][p], a[l][q]) or of V is then read from a
// row, so both rows of a rotation are updated side by side in vector lanes;
// only the mirror writes into columns p and q stay strided. Reading the
// transpose keeps the arithmetic of the textbook loops to the bit, also for
// an input whose triangles differ in their last bits.
//
// The rotations of one row p against every later row q. The interrupt check
// stays outside: GCC takes a call to a target_clones function for one that
// cannot throw, so an exception leaving it would end the process.
[[gnu::target_clones("avx2", "default")]] void rotate_row(double* t, double* vt, std::size_t m, std::size_t p) {
  for (std::size_t q = p + 1; q < m; ++q) {
    double* tp = t + p * m;
    double* tq = t + q * m;
    const double h = tq[p];
    if (std::fabs(h) < 1e-15) continue;
    const double theta = (tq[q] - tp[p]) / (h + h);
    const double tan = theta >= 0.0 ? 1.0 / (theta + std::sqrt(theta * theta + 1.0))
                                    : -1.0 / (std::sqrt(theta * theta + 1.0) - theta);
    const double app = tp[p] - tan * h, aqq = tq[q] + tan * h;
    const double c = 1.0 / std::sqrt(tan * tan + 1.0);
    const double s = tan * c;
    // Rows p and q, all m entries; the four entries of the pair itself are
    // set afterwards, as the loops of the textbook never rotate them.
    const Lane4 c4 = {c, c, c, c}, s4 = {s, s, s, s};
    std::size_t l = 0;
    for (; l + 4 <= m; l += 4) {
      const Lane4 x = *lanes(tp + l), y = *lanes(tq + l);
      *lanes(tp + l) = c4 * x - s4 * y;
      *lanes(tq + l) = s4 * x + c4 * y;
    }
    for (; l < m; ++l) {
      const double x = tp[l], y = tq[l];
      tp[l] = c * x - s * y;
      tq[l] = s * x + c * y;
    }
    for (std::size_t r = 0; r < m; ++r) {
      t[r * m + p] = tp[r];
      t[r * m + q] = tq[r];
    }
    tp[p] = app;
    tq[q] = aqq;
    tp[q] = 0.0;
    tq[p] = 0.0;
    double* vp = vt + p * m;
    double* vq = vt + q * m;
    for (l = 0; l + 4 <= m; l += 4) {
      const Lane4 x = *lanes(vp + l), y = *lanes(vq + l);
      *lanes(vp + l) = c4 * x - s4 * y;
      *lanes(vq + l) = s4 * x + c4 * y;
    }
    for (; l < m; ++l) {
      const double x = vp[l], y = vq[l];
      vp[l] = c * x - s * y;
      vq[l] = s * x + c * y;
    }
  }
}

void jacobi_sweeps(double* t, double* vt, std::size_t m) {
  sys::InterruptEvery interrupts;
  for (int sweep = 1; sweep <= 100; ++sweep) {
    double off = 0.0;
    for (std::size_t q = 1; q < m; ++q)
      for (std::size_t p = 0; p < q; ++p) off = std::max(off, std::fabs(t[q * m + p]));
    if (off < 1e-14) break;
    for (std::size_t p = 0; p + 1 < m; ++p) {
      interrupts.add(static_cast<std::uint64_t>(m - p) * m);
      rotate_row(t, vt, m, p);
    }
  }
}

}  // namespace

EigenResult linalg_symmetric_eigen(std::span<const double> a_in, std::size_t m) {
  need(a_in.size() >= m * m, "matrix shorter than m * m");
  std::vector<double> t(m * m), vt(m * m, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    vt[i * m + i] = 1.0;
    for (std::size_t j = 0; j < m; ++j) t[j * m + i] = a_in[i * m + j];
  }
  if (m >= 2) jacobi_sweeps(t.data(), vt.data(), m);
  EigenResult out;
  out.values.resize(m);
  out.vectors.resize(m * m);
  for (std::size_t i = 0; i < m; ++i) {
    out.values[i] = t[i * m + i];
    for (std::size_t j = 0; j < m; ++j) out.vectors[j * m + i] = vt[i * m + j];
  }
  return out;
}

SvdResult linalg_power_svd(std::span<const double> a, std::size_t rows, std::size_t cols, std::size_t k,
                           std::size_t max_iter) {
  need(a.size() >= rows * cols, "matrix shorter than rows * cols");
  const std::size_t kk = std::min({cols, rows, k});
  SvdResult out;
  out.k = kk;
  out.u.assign(rows * kk, 0.0);
  out.s.assign(kk, 0.0);
  out.vt.assign(kk * cols, 0.0);
  const MatrixView view{a.data(), rows, cols};
  std::uint64_t g = 0x0123456789ABCDEFULL;
  constexpr double kTwoPowMinus64 = 0x1p-64;
  std::vector<double> u(rows), z(cols);
  sys::InterruptEvery interrupts;
  for (std::size_t i = 0; i < kk; ++i) {
    std::vector<double> v(cols);
    for (std::size_t c = 0; c < cols; ++c) v[c] = static_cast<double>(xorshift_step(g)) * kTwoPowMinus64 - 0.5;
    for (std::size_t it = 0; it < max_iter; ++it) {
      interrupts.add(static_cast<std::uint64_t>(rows) * cols * 2);
      linalg_matvec(view, v, u);
      for (std::size_t j = 0; j < i; ++j) {
        double h = 0.0;
        for (std::size_t r = 0; r < rows; ++r) h += u[r] * out.u[r * kk + j];
        for (std::size_t r = 0; r < rows; ++r) u[r] = u[r] - out.u[r * kk + j] * h;
      }
      scale_if_above(u, std::sqrt(sum_squares(u)));
      linalg_matvec_t(view, u, z);
      for (std::size_t j = 0; j < i; ++j) {
        double h = 0.0;
        for (std::size_t c = 0; c < cols; ++c) h += z[c] * out.vt[j * cols + c];
        for (std::size_t c = 0; c < cols; ++c) z[c] = z[c] - out.vt[j * cols + c] * h;
      }
      scale_if_above(z, std::sqrt(sum_squares(z)));
      double delta = 0.0;
      for (std::size_t c = 0; c < cols; ++c) delta += std::fabs(v[c] - z[c]);
      v = z;
      if (delta < 1e-10) break;
    }
    linalg_matvec(view, v, u);
    const double sigma = std::sqrt(sum_squares(u));
    scale_if_above(u, sigma);
    out.s[i] = sigma;
    for (std::size_t r = 0; r < rows; ++r) out.u[r * kk + i] = u[r];
    for (std::size_t c = 0; c < cols; ++c) out.vt[i * cols + c] = v[c];
  }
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
  std::vector<double> y(n * m), z(d * m);
  tall_product_of(x.data(), n, d, omega.data(), m, y.data());
  for (std::size_t it = 0; it < q; ++it) {
    sys::check_interrupt();
    orthonormalise_columns(y.data(), n, m);
    tall_transposed_product_of(x.data(), n, d, y.data(), m, z.data());
    orthonormalise_columns(z.data(), d, m);
    tall_product_of(x.data(), n, d, z.data(), m, y.data());
  }
  orthonormalise_columns(y.data(), n, m);
  std::vector<double> b(m * d);
  tall_transposed_product_of(y.data(), n, m, x.data(), d, b.data());
  SvdResult small = linalg_power_svd(b, m, d, l, 100);
  SvdResult out;
  out.k = small.k;
  out.s = std::move(small.s);
  out.vt = std::move(small.vt);
  out.u.assign(n * out.k, 0.0);
  tall_product_of(y.data(), n, m, small.u.data(), out.k, out.u.data());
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
