#include "ml/linear/normal_equations.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"

#include <tbb/task_arena.h>

#include <algorithm>

namespace zq::ml::linear {

namespace {

constexpr std::size_t kSerialRows = 1023;
constexpr std::size_t kChunk = 2048;
constexpr std::size_t kSplitColumns = 128;  // from this width a chunk's output rows are split over tasks

// Rows [j0, j1) of the sums over rows [begin, end): every element gets its
// rows' products one at a time in row order.
[[gnu::target_clones("avx2", "default")]] void rows_one_at_a_time(const linalg::MatrixView& x, const double* y,
                                                                   std::size_t begin, std::size_t end, std::size_t j0,
                                                                   std::size_t j1, double* a, double* b) {
  const std::size_t d = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    const double yi = y[i];
    for (std::size_t j = j0; j < j1; ++j) {
      const double xj = row[j];
      double* dst = a + j * d;
      for (std::size_t k = j; k < d; ++k) dst[k] = row[k] * xj + dst[k];
      b[j] = xj * yi + b[j];
    }
  }
}

// Four rows per step, their products added left to right before the sum;
// lanes over k are independent sums (no fused multiply-add), so the vector
// clone gives the scalar bits.
[[gnu::target_clones("avx2", "default")]] void chunk_sums(const linalg::MatrixView& x, const double* y,
                                                           std::size_t begin, std::size_t end, std::size_t j0,
                                                           std::size_t j1, double* a, double* b) {
  const std::size_t d = x.n_cols;
  std::size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    const double* r0 = x.row(i);
    const double* r1 = r0 + d;
    const double* r2 = r1 + d;
    const double* r3 = r2 + d;
    const double y0 = y[i], y1 = y[i + 1], y2 = y[i + 2], y3 = y[i + 3];
    for (std::size_t j = j0; j < j1; ++j) {
      const double x0 = r0[j], x1 = r1[j], x2 = r2[j], x3 = r3[j];
      double* dst = a + j * d;
      for (std::size_t k = j; k < d; ++k) dst[k] = (((r0[k] * x0 + r1[k] * x1) + r2[k] * x2) + r3[k] * x3) + dst[k];
      b[j] = (((x0 * y0 + x1 * y1) + x2 * y2) + x3 * y3) + b[j];
    }
  }
  rows_one_at_a_time(x, y, i, end, j0, j1, a, b);
}

// Cuts [0, d) into `parts` row ranges of about equal upper-triangle area.
std::vector<std::size_t> triangle_cuts(std::size_t d, std::size_t parts) {
  std::vector<std::size_t> cuts{0};
  const double total = 0.5 * static_cast<double>(d) * static_cast<double>(d + 1);
  double area = 0.0;
  for (std::size_t j = 0; j < d && cuts.size() < parts; ++j) {
    area += static_cast<double>(d - j);
    if (area >= total * static_cast<double>(cuts.size()) / static_cast<double>(parts)) cuts.push_back(j + 1);
  }
  if (cuts.back() != d) cuts.push_back(d);
  return cuts;
}

}  // namespace

void accumulate_normal_sums(const linalg::MatrixView& x, const double* y, double* a, double* b) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  if (n <= kSerialRows) {
    rows_one_at_a_time(x, y, 0, n, 0, d, a, b);
    return;
  }
  struct Part {
    std::vector<double> a, b;
  };
  // One partial per chunk of rows; a wide matrix also splits each chunk's
  // output rows over tasks, which changes no element's sum.
  const std::size_t chunks = linalg::block_count(n, kChunk);
  const std::size_t threads = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  const std::size_t splits = d >= kSplitColumns ? std::max<std::size_t>(1, (2 * threads + chunks - 1) / chunks) : 1;
  const std::vector<std::size_t> cuts = triangle_cuts(d, splits);
  const std::size_t pieces = cuts.size() - 1;
  std::vector<Part> parts(chunks);
  linalg::for_each_index(chunks, [&](std::size_t c) { parts[c] = {std::vector<double>(d * d, 0.0), std::vector<double>(d, 0.0)}; });
  linalg::for_each_index(chunks * pieces, [&](std::size_t item) {
    sys::check_interrupt();
    const std::size_t c = item / pieces, piece = item % pieces;
    const std::size_t begin = c * kChunk;
    chunk_sums(x, y, begin, std::min(n, begin + kChunk), cuts[piece], cuts[piece + 1], parts[c].a.data(),
               parts[c].b.data());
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
