#include "ml/linear/normal_equations.hpp"

#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"

#include <algorithm>

namespace zq::ml::linear {

namespace {

constexpr std::size_t kSerialRows = 1023;
constexpr std::size_t kChunk = 2048;

void rows_one_at_a_time(const linalg::MatrixView& x, const double* y, std::size_t begin, std::size_t end, double* a,
                        double* b) {
  const std::size_t d = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    const double yi = y[i];
    for (std::size_t j = 0; j < d; ++j) {
      const double xj = row[j];
      double* dst = a + j * d;
      for (std::size_t k = j; k < d; ++k) dst[k] = row[k] * xj + dst[k];
      b[j] = xj * yi + b[j];
    }
  }
}

void chunk_sums(const linalg::MatrixView& x, const double* y, std::size_t begin, std::size_t end, double* a,
                double* b) {
  const std::size_t d = x.n_cols;
  std::size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    const double* r0 = x.row(i);
    const double* r1 = r0 + d;
    const double* r2 = r1 + d;
    const double* r3 = r2 + d;
    const double y0 = y[i], y1 = y[i + 1], y2 = y[i + 2], y3 = y[i + 3];
    for (std::size_t j = 0; j < d; ++j) {
      const double x0 = r0[j], x1 = r1[j], x2 = r2[j], x3 = r3[j];
      double* dst = a + j * d;
      for (std::size_t k = j; k < d; ++k) dst[k] = (((r0[k] * x0 + r1[k] * x1) + r2[k] * x2) + r3[k] * x3) + dst[k];
      b[j] = (((x0 * y0 + x1 * y1) + x2 * y2) + x3 * y3) + b[j];
    }
  }
  rows_one_at_a_time(x, y, i, end, a, b);
}

}  // namespace

void accumulate_normal_sums(const linalg::MatrixView& x, const double* y, double* a, double* b) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  if (n <= kSerialRows) {
    rows_one_at_a_time(x, y, 0, n, a, b);
    return;
  }
  struct Part {
    std::vector<double> a, b;
  };
  auto parts = linalg::map_blocks<Part>(n, std::min(n, kChunk), [&](std::size_t begin, std::size_t end) {
    Part p{std::vector<double>(d * d, 0.0), std::vector<double>(d, 0.0)};
    chunk_sums(x, y, begin, end, p.a.data(), p.b.data());
    return p;
  });
  for (const Part& p : parts) {
    for (std::size_t j = 0; j < d; ++j) {
      for (std::size_t k = j; k < d; ++k) a[j * d + k] = p.a[j * d + k] + a[j * d + k];
      b[j] = p.b[j] + b[j];
    }
  }
}

NormalEquations build_normal_equations(const linalg::MatrixView& x, std::span<const double> y, bool fit_intercept) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  // The sums, one partial per block of rows, and the solver's factor.
  linalg::require_square_matrices(d, 2 + (n <= kSerialRows ? 0 : linalg::block_count(n, kChunk)));
  NormalEquations ne;
  ne.a.assign(d * d, 0.0);
  ne.b.assign(d, 0.0);
  ne.mu.assign(d, 0.0);
  const double nf = static_cast<double>(n);
  if (fit_intercept) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double* row = x.row(i);
      for (std::size_t j = 0; j < d; ++j) ne.mu[j] += row[j];
      s += y[i];
    }
    const double r = 1.0 / nf;
    for (double& m : ne.mu) m *= r;
    ne.ybar = r * s;
  }
  accumulate_normal_sums(x, y.data(), ne.a.data(), ne.b.data());
  if (fit_intercept) {
    for (std::size_t j = 0; j < d; ++j) {
      for (std::size_t k = j; k < d; ++k) ne.a[j * d + k] = ne.a[j * d + k] - (ne.mu[j] * nf) * ne.mu[k];
      ne.b[j] = ne.b[j] - ne.mu[j] * (ne.ybar * nf);
    }
  }
  for (std::size_t j = 0; j < d; ++j)
    for (std::size_t k = j + 1; k < d; ++k) ne.a[k * d + j] = ne.a[j * d + k];
  return ne;
}

std::vector<double> centred_copy(const linalg::MatrixView& x, std::span<const double> mu) {
  std::vector<double> out(x.values, x.values + x.size());
  const std::size_t d = x.n_cols;
  for (std::size_t i = 0; i < x.n_rows; ++i)
    for (std::size_t j = 0; j < d; ++j) out[i * d + j] -= mu[j];
  return out;
}

}  // namespace zq::ml::linear
