// Row chunks of the k-means passes: 16,384 rows each, on the pool or in order
// on the calling thread; sums are added in chunk order either way, so both
// give the same bits.
#pragma once
#include <algorithm>
#include <vector>

#include "ml/cluster/kmeans.hpp"
#include "ml/linalg/parallel.hpp"

namespace zq::ml::cluster::chunks {

template <class Body>
void for_chunks(size_t n, bool parallel, Body&& body) {
  if (parallel) {
    linalg::for_blocks(n, kChunkRows, [&](size_t, size_t b, size_t e) { body(b, e); });
  } else {
    for (size_t b = 0; b < n; b += kChunkRows) body(b, std::min(n, b + kChunkRows));
  }
}

template <class Body>
double sum_chunks(size_t n, bool parallel, Body&& body) {
  std::vector<double> parts(linalg::block_count(n, kChunkRows));
  if (parallel) {
    linalg::for_blocks(n, kChunkRows, [&](size_t c, size_t b, size_t e) { parts[c] = body(b, e); });
  } else {
    for (size_t c = 0; c < parts.size(); ++c) parts[c] = body(c * kChunkRows, std::min(n, (c + 1) * kChunkRows));
  }
  double s = 0.0;
  for (double p : parts) s += p;
  return s;
}

}  // namespace zq::ml::cluster::chunks
