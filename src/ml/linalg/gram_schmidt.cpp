#include "ml/linalg/gram_schmidt.hpp"

#include "ml/linalg/lanes.hpp"

#include <algorithm>
#include <cmath>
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
// column c and form its dot products with the later columns.
[[gnu::target_clones("avx2", "default")]] void mgs_rows(double* a, std::size_t n, std::size_t p, double* sums,
                                                         double* r) {
  for (std::size_t c = 0; c < p; ++c) {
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
    const bool scale = norm > 1e-15;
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
}

}  // namespace

void orthonormalise_columns(double* a, std::size_t n, std::size_t p, double* r) {
  if (p == 0) return;
  std::vector<double> sums(p, 0.0);
  mgs_rows(a, n, p, sums.data(), r);
}

}  // namespace zq::ml::linalg
