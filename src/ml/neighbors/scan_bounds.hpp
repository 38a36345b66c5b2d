// Lower bounds on scan distances, so the exhaustive scan computes the exact
// sum only for rows that may be nearer than the farthest kept candidate.
// A bound comes from a single-precision dot product (q.q + r.r - 2 q.r) with
// every rounding of that form and of the conversion to single precision
// allowed for: whenever the filter drops a row, the row's exact sum is at
// least the heap's farthest distance, so the heap would have dropped it too.
// The heap thus sees exactly what a full scan gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::ml::neighbors {

// Below this many features the bounds cost more than they save.
inline constexpr std::size_t kBoundMinFeatures = 16;

struct ScanBounds {
  std::vector<float> rows;      // the training rows in single precision
  std::vector<double> norm;     // |r| of each training row
  std::vector<double> norm_f2;  // sum of the single-precision values squared
  bool usable = false;          // false: values too large for single precision, or no AVX2/FMA
};

ScanBounds scan_bounds_build(const double* values, std::size_t n, std::size_t d);

struct QueryBounds {
  std::vector<float> q;
  double norm = 0.0, norm_f2 = 0.0;
  bool usable = false;
};

void query_bounds_prepare(const double* query, std::size_t d, QueryBounds& out);

// The rows t0 .. t0 + count - 1 that may lie nearer than `bound`, ascending,
// into `keep` (cleared first). Needs bounds and query both usable.
void rows_within_bound(const ScanBounds& bounds, const QueryBounds& query, std::size_t t0, std::size_t count,
                       std::size_t d, double bound, std::vector<std::uint32_t>& keep);

}  // namespace zq::ml::neighbors
