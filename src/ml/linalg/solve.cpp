/*
 * Factors symmetric positive definite matrices as L Lᵀ, solves with the factor, estimates a
 * reciprocal condition number from repeated solves, and wraps modified Gram-Schmidt QR.
 * cholesky_solve chains cholesky_factor into cholesky_substitute, while cholesky_rcond_estimate
 * expects a finished factor and runs the same substitution many times. An absent factor has to be
 * caught before any substitution.
 */
#include "ml/linalg/solve.hpp"

#include "ml/linalg/gram_schmidt.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq::ml::linalg {

namespace {
void need(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

// Entries L[f][i] for rows f in [begin, end) of column i: each row's sum over
// k < i in order from zero, four rows side by side so their chains overlap.
void cholesky_column_rows(std::span<const double> a, double* l, std::size_t p, std::size_t i, double lii,
                          std::size_t begin, std::size_t end) {
  // Row i left of the diagonal is already final, as columns are filled left to right. Callers pass
  // only rows below i, so parallel blocks never write what another block reads.
  const double* li = l + i * p;
  std::size_t f = begin;
  for (; f + 4 <= end; f += 4) {
    const double *l0 = l + f * p, *l1 = l0 + p, *l2 = l1 + p, *l3 = l2 + p;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::size_t k = 0; k < i; ++k) {
      const double v = li[k];
      s0 += l0[k] * v;
      s1 += l1[k] * v;
      s2 += l2[k] * v;
      s3 += l3[k] * v;
    }
    l[f * p + i] = (a[f * p + i] - s0) / lii;
    l[(f + 1) * p + i] = (a[(f + 1) * p + i] - s1) / lii;
    l[(f + 2) * p + i] = (a[(f + 2) * p + i] - s2) / lii;
    l[(f + 3) * p + i] = (a[(f + 3) * p + i] - s3) / lii;
  }
  // Leftover rows: for rows 1 to 7 the loop above takes 1 to 4 and this one 5, 6 and 7.
  for (; f < end; ++f) {
    double s = 0.0;
    for (std::size_t k = 0; k < i; ++k) s += l[f * p + k] * li[k];
    l[f * p + i] = (a[f * p + i] - s) / lii;
  }
}

// Below this many multiply-adds a column's rows stay on the calling thread.
constexpr std::size_t kParallelColumnWork = 1 << 15;
constexpr std::size_t kColumnRowBlock = 16;

}  // namespace

std::optional<std::vector<double>> cholesky_factor(std::span<const double> a, std::size_t p) {
  need(a.size() >= p * p, "matrix shorter than p * p");
  std::vector<double> l(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    double t = 0.0;
    for (std::size_t j = 0; j < i; ++j) t += l[i * p + j] * l[i * p + j];
    const double d = a[i * p + i] - t;
    // For A = [1 2; 2 1], L[1][0] is 2 and d = 1 - 4 = -3, so there is no factor.
    if (d <= 0.0) return std::nullopt;  // a NaN d is carried on
    const double lii = std::sqrt(d);
    l[i * p + i] = lii;
    // The rows below are independent of each other: same sums, any split.
    const std::size_t below = p - i - 1;
    // With p = 400, column 200 has 199 * 200 = 39800 multiply-adds and goes to the pool; column 0
    // has none and stays here.
    if (below * i < kParallelColumnWork) {
      cholesky_column_rows(a, l.data(), p, i, lii, i + 1, p);
    } else {
      for_blocks(below, kColumnRowBlock, [&](std::size_t, std::size_t b, std::size_t e) {
        cholesky_column_rows(a, l.data(), p, i, lii, i + 1 + b, i + 1 + e);
      });
    }
  }
  return l;
}

std::vector<double> cholesky_substitute(std::span<const double> l, std::size_t p, std::span<const double> b) {
  need(l.size() >= p * p && b.size() >= p, "factor or right-hand side too short");
  std::vector<double> z(p), x(p);
  // Forward pass, L z = b: z[i] needs every earlier z.
  for (std::size_t i = 0; i < p; ++i) {
    double v = b[i];
    for (std::size_t j = 0; j < i; ++j) v -= l[i * p + j] * z[j];
    z[i] = v / l[i * p + i];
  }
  // Backward pass, Lᵀ x = z: Lᵀ is read as column r of L, from the last row up.
  for (std::size_t r = p; r-- > 0;) {
    double v = z[r];
    for (std::size_t j = r + 1; j < p; ++j) v -= l[j * p + r] * x[j];
    x[r] = v / l[r * p + r];
  }
  return x;
}

std::optional<std::vector<double>> cholesky_solve(std::span<const double> a, std::size_t p, std::span<const double> b) {
  // Checked here so that a short b is refused before the cost of factoring.
  need(b.size() >= p, "right-hand side shorter than p");
  auto l = cholesky_factor(a, p);
  if (!l) return std::nullopt;
  return cholesky_substitute(*l, p, b);
}

double cholesky_rcond_estimate(std::span<const double> l, std::size_t p, double norm1) {
  if (p == 0) return 1.0;
  // Written as a negation so that a NaN norm also gives 0.
  if (!(norm1 > 0.0)) return 0.0;
  // ‖A⁻¹‖₁ from below: the largest ‖A⁻¹x‖₁ over the vertices x of the unit
  // ball the iteration visits (A⁻¹ is symmetric, so A⁻ᵀ = A⁻¹).
  auto inverse_norm_from = [&](std::vector<double> x) {
    std::vector<double> y = cholesky_substitute(l, p, x);
    double estimate = 0.0;
    for (double v : y) estimate += std::fabs(v);
    for (int step = 0; step < 5; ++step) {
      std::vector<double> sign(p);
      for (std::size_t i = 0; i < p; ++i) sign[i] = y[i] >= 0.0 ? 1.0 : -1.0;
      const std::vector<double> z = cholesky_substitute(l, p, sign);
      std::size_t at = 0;
      double zx = 0.0;
      for (std::size_t i = 0; i < p; ++i) {
        zx += z[i] * x[i];
        if (std::fabs(z[i]) > std::fabs(z[at])) at = i;
      }
      // When no entry of z exceeds zᵀx, no vertex promises a larger norm; the first step always
      // moves on to a vertex.
      if (step > 0 && std::fabs(z[at]) <= zx) break;
      std::fill(x.begin(), x.end(), 0.0);
      x[at] = 1.0;
      y = cholesky_substitute(l, p, x);
      double next = 0.0;
      for (double v : y) next += std::fabs(v);
      // Stopping without a gain keeps the larger value and prevents cycling between vertices.
      if (next <= estimate) break;
      estimate = next;
    }
    return estimate;
  };
  double estimate = inverse_norm_from(std::vector<double>(p, 1.0 / static_cast<double>(p)));
  // Higham's alternating vector catches what the iteration can miss.
  std::vector<double> alt(p);
  // For p = 3 this is 1, -1.5, 2. Its 1-norm is 3p / 2 = 4.5, hence the factor 2 / (3p) below.
  for (std::size_t i = 0; i < p; ++i)
    alt[i] = (i % 2 ? -1.0 : 1.0) * (1.0 + static_cast<double>(i) / static_cast<double>(p > 1 ? p - 1 : 1));
  const std::vector<double> y = cholesky_substitute(l, p, alt);
  double alt_norm = 0.0;
  for (double v : y) alt_norm += std::fabs(v);
  estimate = std::max(estimate, 2.0 * alt_norm / (3.0 * static_cast<double>(p)));
  // A NaN estimate from the iteration survives std::max as its first argument and ends as 0 here,
  // like an infinite one.
  return estimate > 0.0 && std::isfinite(estimate) ? 1.0 / (norm1 * estimate) : 0.0;
}

QrFactors linalg_qr_mgs(const MatrixView& x) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  // Has to precede the p * p allocation for r.
  require_square_matrices(p, 1);
  QrFactors f;
  f.r.assign(p * p, 0.0);
  f.q.assign(x.values, x.values + n * p);
  orthonormalise_columns(f.q.data(), n, p, f.r.data());
  return f;
}

}  // namespace zq::ml::linalg
