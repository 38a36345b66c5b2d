// Row loops of the ensembles' predictions: small inputs stay on the calling
// thread, larger ones run as fixed blocks on the pool; each row is written by
// one block only, so the numbers never depend on the split.
#pragma once

#include "core/sys/interrupt.hpp"
#include "ml/linalg/parallel.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace zq::ml::tree::detail {

inline constexpr std::size_t kRowBlock = 512;

// body(begin, end) over [0, n_rows): one call below `threshold` rows.
template <class Body>
void over_row_blocks(std::size_t n_rows, std::size_t threshold, Body&& body) {
  if (n_rows < threshold) {
    body(std::size_t{0}, n_rows);
    return;
  }
  // A block of every member's answers: a check each keeps a large forest's
  // prediction stoppable.
  linalg::for_blocks(n_rows, kRowBlock, [&](std::size_t, std::size_t b, std::size_t e) {
    sys::check_interrupt();
    body(b, e);
  });
}

// Each row of a rows x k matrix becomes exp(s - max) scaled by 1 / sum;
// NaN scores are ignored in the max.
inline void softmax_rows(double* m, std::size_t n, std::size_t k) {
  for (std::size_t i = 0; i < n; ++i) {
    double* row = m + i * k;
    double top = -std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < k; ++c)
      if (row[c] > top) top = row[c];
    double sum = 0.0;
    for (std::size_t c = 0; c < k; ++c) {
      // exp(0) is exactly 1: the largest score costs no exponential.
      const double d = row[c] - top;
      row[c] = d == 0.0 ? 1.0 : std::exp(d);
      sum += row[c];
    }
    const double inv = 1.0 / sum;
    for (std::size_t c = 0; c < k; ++c) row[c] *= inv;
  }
}

inline void softmax_rows(std::vector<double>& m, std::size_t k) { softmax_rows(m.data(), k == 0 ? 0 : m.size() / k, k); }

}  // namespace zq::ml::tree::detail
