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

// The smallest squared distance from a query to any point of the box
// [lo, hi], added up in the order of squared_distance. Each term is at most
// the matching term of any row inside the box, and rounded sums grow with
// their terms, so the result never exceeds squared_distance to such a row.
inline double box_distance(const double* q, const double* lo, const double* hi, std::size_t d) {
  auto gap = [](double v, double l, double h) { return v < l ? l - v : (v > h ? v - h : 0.0); };
  Lane2 acc0 = {0.0, 0.0};
  Lane2 acc1 = {0.0, 0.0};
  std::size_t j = 0;
  for (; j + 4 <= d; j += 4) {
    const Lane2 d0 = {gap(q[j], lo[j], hi[j]), gap(q[j + 1], lo[j + 1], hi[j + 1])};
    const Lane2 d1 = {gap(q[j + 2], lo[j + 2], hi[j + 2]), gap(q[j + 3], lo[j + 3], hi[j + 3])};
    acc0 += d0 * d0;
    acc1 += d1 * d1;
  }
  const Lane2 s = acc0 + acc1;
  double total = s[0] + s[1];
  for (; j < d; ++j) {
    const double g = gap(q[j], lo[j], hi[j]);
    total += g * g;
  }
  return total;
}

// The distances from one query to `count` consecutive rows of width d, each
// exactly squared_distance(query, row, d), except that a row whose distance
// is at least `bound` may get a partial sum that is already at least
// `bound` (the sums only grow, so such a row is never nearer). Uses AVX2
// where the processor has it (the four lanes of one register are the two
// accumulators side by side, so every sum is the same), else two lanes.
void block_distances(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                     double* out);
// The two forms, for tests that hold them against each other.
void block_distances_two_lane(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                              double* out);
bool block_distances_wide(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                          double* out);

}  // namespace zq::ml::neighbors
