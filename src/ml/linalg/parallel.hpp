// Block-parallel helpers over oneTBB. Every helper hands out fixed blocks and
// gives the caller their results in block order, so a reduction done by the
// caller never depends on the number of threads or on scheduling.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zq::ml::linalg {

inline std::size_t block_count(std::size_t n, std::size_t block) { return block == 0 ? 0 : (n + block - 1) / block; }

// Runs body(block_index, begin, end) for the consecutive blocks of `block`
// items covering [0, n), each block one task.
template <class Body>
void for_blocks(std::size_t n, std::size_t block, Body&& body) {
  const std::size_t count = block_count(n, block);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t b = r.begin(); b != r.end(); ++b) {
                        const std::size_t begin = b * block;
                        body(b, begin, std::min(n, begin + block));
                      }
                    },
                    tbb::simple_partitioner());
}

// Maps each block to a value; the values come back in block order.
template <class T, class Body>
std::vector<T> map_blocks(std::size_t n, std::size_t block, Body&& body) {
  std::vector<T> out(block_count(n, block));
  for_blocks(n, block, [&](std::size_t b, std::size_t begin, std::size_t end) { out[b] = body(begin, end); });
  return out;
}

// Runs body(i) for every i in [0, n) on the pool; each i writes its own slot.
template <class Body>
void for_each_index(std::size_t n, Body&& body) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t i = r.begin(); i != r.end(); ++i) body(i);
  });
}

}  // namespace zq::ml::linalg
