// Block-parallel helpers over oneTBB. Every helper hands out fixed blocks and
// gives the caller their results in block order, so a reduction done by the
// caller never depends on the number of threads or on scheduling.
#pragma once

#include "core/sys/interrupt.hpp"
#include "core/sys/pool_threads.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace zq::ml::linalg {

inline std::size_t block_count(std::size_t n, std::size_t block) { return block == 0 ? 0 : (n + block - 1) / block; }

// Runs body(block_index, begin, end) for the consecutive blocks of `block`
// items covering [0, n), each block one task.
template <class Body>
void for_blocks(std::size_t n, std::size_t block, Body&& body) {
  const std::size_t count = block_count(n, block);
  ensure_pool();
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

// Runs body(begin, end) over ranges covering [0, n) on the pool, split as
// the pool sees fit (for_each_index's ranges).
template <class Body>
void for_each_range(std::size_t n, Body&& body) {
  ensure_pool();
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n),
                    [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); });
}

// Runs body(i) for every i in [0, n) on the pool; each i writes its own slot.
template <class Body>
void for_each_index(std::size_t n, Body&& body) {
  for_each_range(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i != end; ++i) body(i);
  });
}

// Hands items [0, n) out one at a time to pool tasks and to the calling
// thread; see for_each_index_watched.
void run_items_watched(std::size_t n, void (*item)(void* context, std::size_t i), void* context);

// Runs body(i) for every i in [0, n) on the pool, for items that can each
// run long (a tree, a whole fit). On the thread serving a host call, that
// thread takes items like the pool does, checking for an interrupt before
// each, and once none is left it waits for the items still running
// elsewhere in a loop that keeps polling; elsewhere this is for_each_index.
// The first failure stops the handing out and is rethrown once every item
// taken has ended.
template <class Body>
void for_each_index_watched(std::size_t n, Body&& body) {
  if (n < 2 || !sys::serving_host()) {
    for_each_index(n, body);
    return;
  }
  using B = std::remove_reference_t<Body>;
  void* context = const_cast<void*>(static_cast<const void*>(&body));
  run_items_watched(n, [](void* c, std::size_t i) { (*static_cast<B*>(c))(i); }, context);
}

}  // namespace zq::ml::linalg
