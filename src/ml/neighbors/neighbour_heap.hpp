// The bounded max-heap that keeps a query's nearest candidates. While it
// holds fewer than `limit` entries it is a plain list in arrival order; when
// it reaches the limit it becomes a max-heap on the squared distance (entry 0
// the farthest kept). Comparisons are strictly "greater", so on equal
// distances the earlier candidate keeps its place and a NaN never moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zq::ml::neighbors {

struct Neighbour {
  double dist2;
  std::uint32_t row;
};

inline void neighbour_heap_sift_down(std::vector<Neighbour>& heap, std::size_t p) {
  const std::size_t n = heap.size();
  for (;;) {
    std::size_t c = p;
    const std::size_t l = 2 * p + 1, r = 2 * p + 2;
    if (l < n && heap[l].dist2 > heap[p].dist2) c = l;
    if (r < n && heap[r].dist2 > heap[c].dist2) c = r;
    if (c == p) return;
    std::swap(heap[p], heap[c]);
    p = c;
  }
}

// `limit` is at least 1 (the queries refuse 0 before searching).
inline void neighbour_heap_offer(std::vector<Neighbour>& heap, std::size_t limit, double dist2, std::uint32_t row) {
  if (heap.size() < limit) {
    heap.push_back({dist2, row});
    if (heap.size() == limit && limit >= 2)
      for (std::size_t p = limit / 2; p-- > 0;) neighbour_heap_sift_down(heap, p);
    return;
  }
  if (heap[0].dist2 > dist2) {
    heap[0] = {dist2, row};
    neighbour_heap_sift_down(heap, 0);
  }
}

}  // namespace zq::ml::neighbors
