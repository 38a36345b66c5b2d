// Squared Euclidean distance as every neighbour search adds it up: four
// features at a time into two two-lane accumulators (lanes added pairwise,
// then across), the remaining features one by one. Every path (scan, tree,
// centroids) uses this one order, so they agree to the last bit.
#pragma once

#include <cstddef>

namespace zq::ml::neighbors {

using Lane2 = double __attribute__((vector_size(16)));

inline Lane2 load2(const double* p) {
  Lane2 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline double squared_distance(const double* a, const double* b, std::size_t d) {
  Lane2 acc0 = {0.0, 0.0};
  Lane2 acc1 = {0.0, 0.0};
  std::size_t j = 0;
  for (; j + 4 <= d; j += 4) {
    const Lane2 d0 = load2(a + j) - load2(b + j);
    const Lane2 d1 = load2(a + j + 2) - load2(b + j + 2);
    acc0 += d0 * d0;
    acc1 += d1 * d1;
  }
  const Lane2 s = acc0 + acc1;
  double total = s[0] + s[1];
  for (; j < d; ++j) {
    const double diff = a[j] - b[j];
    total += diff * diff;
  }
  return total;
}

// The same sums for one query against four rows at once (independent
// accumulators keep the pipelines full); out[r] equals
// squared_distance(q, rows[r], d) exactly.
inline void squared_distance4(const double* q, const double* const rows[4], std::size_t d, double out[4]) {
  Lane2 a0[4] = {}, a1[4] = {};
  std::size_t j = 0;
  for (; j + 4 <= d; j += 4) {
    const Lane2 q0 = load2(q + j), q1 = load2(q + j + 2);
    for (int r = 0; r < 4; ++r) {
      const Lane2 d0 = q0 - load2(rows[r] + j);
      const Lane2 d1 = q1 - load2(rows[r] + j + 2);
      a0[r] += d0 * d0;
      a1[r] += d1 * d1;
    }
  }
  for (int r = 0; r < 4; ++r) {
    const Lane2 s = a0[r] + a1[r];
    double total = s[0] + s[1];
    for (std::size_t k = j; k < d; ++k) {
      const double diff = q[k] - rows[r][k];
      total += diff * diff;
    }
    out[r] = total;
  }
}

}  // namespace zq::ml::neighbors
