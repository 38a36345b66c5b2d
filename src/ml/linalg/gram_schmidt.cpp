#include "ml/linalg/gram_schmidt.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/lanes.hpp"
#include "ml/linalg/parallel.hpp"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zq::ml::linalg {

namespace {

// The columns are finished left to right, and as soon as column c is final
// its projection leaves every later column ("right-looking"). Each later
// column still receives the projections of columns 0, 1, ... in order, each
// taken from its current state, so the arithmetic is that of the
// column-by-column loops. What changes is the traversal: one pass over the
// rows serves all later columns at once, their running sums side by side in
// vector lanes (each lane is still one sum in row order), and the row-major
// matrix is read in place. Two passes per column: (1) subtract the projection
// on column c-1 from columns c.. and sum the squares of column c; (2) scale
// column c and form its dot products with the later columns. One call
// finishes column c; the caller's loop over the columns holds the interrupt
// check, as an exception must not leave a target_clones function (GCC takes
// calls to one as calls that cannot throw).
[[gnu::target_clones("avx2", "default")]] void mgs_rows_column(double* a, std::size_t n, std::size_t p, double* sums,
                                                               double* r, std::size_t c, double floor) {
  double ss = 0.0;
  if (c == 0) {
    for (std::size_t i = 0; i < n; ++i) ss += a[i * p] * a[i * p];
  } else {
    const std::size_t w = p - c;
    const double* h = sums + c;
    for (std::size_t i = 0; i < n; ++i) {
      double* row = a + i * p;
      const double qv = row[c - 1];
      const Lane4 q4 = {qv, qv, qv, qv};
      double* t = row + c;
      std::size_t j = 0;
      for (; j + 4 <= w; j += 4) *lanes(t + j) = *lanes(t + j) - q4 * *lanes(h + j);
      for (; j < w; ++j) t[j] = t[j] - qv * h[j];
      ss += t[0] * t[0];
    }
  }
  const double norm = std::sqrt(ss);
  if (r != nullptr) r[c * p + c] = norm;
  const bool scale = norm > floor;
  const double inv = scale ? 1.0 / norm : 1.0;
  const std::size_t w = p - c - 1;
  double* acc = sums + c + 1;
  std::fill(acc, acc + w, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double* row = a + i * p;
    double qv = row[c];
    if (scale) {
      qv = qv * inv;
      row[c] = qv;
    }
    const Lane4 q4 = {qv, qv, qv, qv};
    const double* t = row + c + 1;
    std::size_t j = 0;
    for (; j + 4 <= w; j += 4) *lanes(acc + j) = *lanes(acc + j) + q4 * *lanes(t + j);
    for (; j < w; ++j) acc[j] = acc[j] + qv * t[j];
  }
  if (r != nullptr) std::copy(acc, acc + w, r + c * p + c + 1);
}

void mgs_rows(double* a, std::size_t n, std::size_t p, double* sums, double* r, double floor) {
  sys::InterruptEvery interrupts;
  for (std::size_t c = 0; c < p; ++c) {
    interrupts.add(static_cast<std::uint64_t>(n) * (p - c) * 2);
    mgs_rows_column(a, n, p, sums, r, c, floor);
  }
}

// Tall matrices: every pass over the rows reads the whole row-major matrix,
// 2p passes for p columns, all on one thread and bound by memory. Copied to
// columns, each later column's work reads only that column and the finished
// ones, and later columns are independent of each other, so groups of them
// run on the pool. One pass per column and step: once column c+1 has lost
// column c's projection and been scaled, every later column loses column c's
// projection and, row by row, adds to its dot product with column c+1. Every
// value is computed by the same operations in the same order as in mgs_rows:
// each sum over the rows in order from zero, no fused multiply-add.
constexpr std::size_t kColumnPathRows = 65536;
constexpr std::size_t kMaxGroup = 4;
constexpr std::size_t kScaleChunk = 32768;
constexpr std::size_t kCopyRows = 8192;

// t_k -= q * h_k (skipped when q is null), then s_k = sum of next * t_k, row by row.
template <std::size_t G>
void group_pass(const double* q, const double* h, const double* next, double* const* t, std::size_t n, double* s) {
  double acc[G] = {};
  if (q == nullptr) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < G; ++k) acc[k] = acc[k] + next[i] * t[k][i];
  } else {
    double hk[G];
    for (std::size_t k = 0; k < G; ++k) hk[k] = h[k];
    for (std::size_t i = 0; i < n; ++i) {
      const double qv = q[i], nv = next[i];
      for (std::size_t k = 0; k < G; ++k) {
        const double v = t[k][i] - qv * hk[k];
        t[k][i] = v;
        acc[k] = acc[k] + nv * v;
      }
    }
  }
  for (std::size_t k = 0; k < G; ++k) s[k] = acc[k];
}

void group_pass(std::size_t g, const double* q, const double* h, const double* next, double* const* t, std::size_t n,
                double* s) {
  switch (g) {
    case 1: return group_pass<1>(q, h, next, t, n, s);
    case 2: return group_pass<2>(q, h, next, t, n, s);
    case 3: return group_pass<3>(q, h, next, t, n, s);
    default: return group_pass<4>(q, h, next, t, n, s);
  }
}

void mgs_columns(double* a, std::size_t n, std::size_t p, double* r, double floor) {
  // Not zero-filled: the copy tasks touch its pages first, side by side.
  const std::unique_ptr<double[]> cols(new double[n * p]);
  auto column = [&](std::size_t j) { return cols.get() + j * n; };
  for_blocks(n, kCopyRows, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = 0; j < p; ++j) column(j)[i] = a[i * p + j];
  });
  const std::size_t threads = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  // Column j's norm sets R's diagonal and, above the floor, scales it.
  auto finish = [&](std::size_t j, double ss) {
    const double norm = std::sqrt(ss);
    if (r != nullptr) r[j * p + j] = norm;
    if (!(norm > floor)) return;
    const double inv = 1.0 / norm;
    double* q = column(j);
    for_blocks(n, kScaleChunk, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) q[i] = q[i] * inv;
    });
  };
  double ss = 0.0;
  for (std::size_t i = 0; i < n; ++i) ss += column(0)[i] * column(0)[i];
  finish(0, ss);
  std::vector<double> dots(p), next_dots(p);  // dots[i]: column c with column i
  // Columns [first, p) lose column c's projection (c < 0: none) and form their
  // dot products with column `with`.
  auto pass = [&](const double* q, std::size_t with, std::size_t first) {
    const std::size_t later = p - first;
    const std::size_t g = std::min(kMaxGroup, (later + threads - 1) / threads);
    for_each_index((later + g - 1) / g, [&](std::size_t k) {
      const std::size_t from = first + k * g, count = std::min(g, p - from);
      double* t[kMaxGroup];
      for (std::size_t m = 0; m < count; ++m) t[m] = column(from + m);
      group_pass(count, q, dots.data() + from, column(with), t, n, next_dots.data() + from);
    });
  };
  pass(nullptr, 0, 1);
  dots.swap(next_dots);
  sys::InterruptEvery interrupts;
  for (std::size_t c = 0; c + 1 < p; ++c) {
    interrupts.add(static_cast<std::uint64_t>(n) * (p - c) * 2);
    if (r != nullptr) std::copy(dots.begin() + static_cast<std::ptrdiff_t>(c + 1), dots.end(), r + c * p + c + 1);
    // Column c+1 first: its projection on column c leaves it and its squares
    // are summed, row by row.
    const double* q = column(c);
    double* t = column(c + 1);
    const double h = dots[c + 1];
    ss = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      t[i] = t[i] - q[i] * h;
      ss += t[i] * t[i];
    }
    finish(c + 1, ss);
    if (c + 2 < p) {
      pass(q, c + 1, c + 2);
      dots.swap(next_dots);
    }
  }
  for_blocks(n, kCopyRows, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = 0; j < p; ++j) a[i * p + j] = column(j)[i];
  });
}

}  // namespace

void orthonormalise_columns(double* a, std::size_t n, std::size_t p, double* r, double floor) {
  if (p == 0) return;
  if (n >= kColumnPathRows && p >= 2) {
    mgs_columns(a, n, p, r, floor);
    return;
  }
  std::vector<double> sums(p, 0.0);
  mgs_rows(a, n, p, sums.data(), r, floor);
}

}  // namespace zq::ml::linalg
