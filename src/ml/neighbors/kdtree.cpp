/*
 * Builds a k-d tree over row numbers and searches it for the nearest rows of a query. The build
 * permutes the order array so that each node owns a contiguous range, and numbers nodes parent
 * first, then the left subtree, then the right. Boxes, norms and the leaf list are derived
 * afterwards from points, which must already be laid out in that order. The search visits the
 * nearer child first and skips nodes that cannot beat the farthest neighbour held. Per-node tables
 * are all indexed by node number.
 */
#include "ml/neighbors/kdtree.hpp"

#include "core/sys/pool_threads.hpp"
#include "ml/neighbors/distance.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::neighbors {

// Builds the node for order[start, end), which must not be empty, and returns its number. The
// centroid is appended before the node and both before any child, so node k's centroid starts at k
// * d.
std::uint32_t kdtree_build_node(const double* values, std::vector<std::uint32_t>& order, std::size_t start,
                                std::size_t end, std::size_t d, std::vector<KdNode>& nodes,
                                std::vector<double>& centroids) {
  const auto number = static_cast<std::uint32_t>(nodes.size());
  const std::size_t base = centroids.size();
  centroids.resize(base + d, 0.0);
  // Valid only until the recursive calls below, which grow centroids and may move its storage.
  double* c = centroids.data() + base;
  for (std::size_t p = start; p < end; ++p) {
    const double* row = values + static_cast<std::size_t>(order[p]) * d;
    for (std::size_t j = 0; j < d; ++j) c[j] += row[j];
  }
  const double inv = 1.0 / static_cast<double>(end - start);
  for (std::size_t j = 0; j < d; ++j) c[j] *= inv;
  double far = 0.0;
  for (std::size_t p = start; p < end; ++p)
    far = std::max(far, squared_distance(c, values + static_cast<std::size_t>(order[p]) * d, d));
  const double radius = std::sqrt(far);

  if (end - start <= kLeafRows) {
    nodes.push_back({radius, kNoChild, kNoChild, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
    return number;
  }
  // Splits on the feature with the widest range. If all rows are equal no range exceeds 0 and
  // feature 0 stays chosen; the split by count still halves the range, so duplicates cannot make
  // the recursion endless.
  std::size_t split = 0;
  double best = 0.0;
  for (std::size_t j = 0; j < d; ++j) {
    double lo = values[static_cast<std::size_t>(order[start]) * d + j], hi = lo;
    for (std::size_t p = start + 1; p < end; ++p) {
      const double v = values[static_cast<std::size_t>(order[p]) * d + j];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (hi - lo > best) {
      best = hi - lo;
      split = j;
    }
  }
  // The middle by count, not by value: rows 10 to 20 (end 21) give mid 15, five rows left and six
  // right. Values equal to the median may land on both sides, which the search tolerates because
  // it prunes by centroid, radius and box, not by a split value.
  const std::size_t mid = start + (end - start) / 2;
  // The fit refuses NaN, so the values of the split feature are ordered.
  std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(mid),
                   order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::uint32_t a, std::uint32_t b) {
                     return values[static_cast<std::size_t>(a) * d + split] < values[static_cast<std::size_t>(b) * d + split];
                   });
  // Takes the parent's number before its children exist. The links are filled in through the index
  // afterwards, since the recursion may reallocate nodes.
  nodes.push_back({radius, 0, 0, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
  const std::uint32_t left = kdtree_build_node(values, order, start, mid, d, nodes, centroids);
  const std::uint32_t right = kdtree_build_node(values, order, mid, end, d, nodes, centroids);
  nodes[number].left = left;
  nodes[number].right = right;
  return number;
}

void kdtree_build_boxes(KdTree& tree) {
  const std::size_t d = tree.n_features;
  tree.box_lo.assign(tree.nodes.size() * d, 0.0);
  tree.box_hi.assign(tree.nodes.size() * d, 0.0);
  for (std::size_t k = 0; k < tree.nodes.size(); ++k) {
    const KdNode& node = tree.nodes[k];
    double* lo = tree.box_lo.data() + k * d;
    double* hi = tree.box_hi.data() + k * d;
    // The box starts as the node's first row, so every node needs at least one. Starting from the
    // zeros assigned above would stretch the box to the origin.
    std::copy_n(tree.points.data() + static_cast<std::size_t>(node.start) * d, d, lo);
    std::copy_n(lo, d, hi);
    for (std::size_t p = node.start + 1; p < node.end; ++p)
      for (std::size_t j = 0; j < d; ++j) {
        lo[j] = std::min(lo[j], tree.points[p * d + j]);
        hi[j] = std::max(hi[j], tree.points[p * d + j]);
      }
  }
}

void kdtree_prepare_scan(KdTree& tree) {
  const std::size_t d = tree.n_features, n = tree.order.size();
  tree.norms.resize(n);
  ensure_pool();
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, 1 << 14), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t p = r.begin(); p < r.end(); ++p) {
      double s = 0.0;
      for (std::size_t j = 0; j < d; ++j) s += tree.points[p * d + j] * tree.points[p * d + j];
      tree.norms[p] = s;
    }
  });
  // A NaN norm fails the comparison too and turns the floors off.
  tree.floors_usable =
      std::all_of(tree.norms.begin(), tree.norms.end(), [](double s) { return s <= kFloorMaxNorm; });
  tree.leaves.clear();
  for (std::size_t k = 0; k < tree.nodes.size(); ++k)
    if (tree.nodes[k].left == kNoChild) tree.leaves.push_back(static_cast<std::uint32_t>(k));
}

namespace {

// The search below node a, whose centroid lies at squared distance
// to_centroid from the query (each centroid distance is computed once).
void search_from(const KdTree& tree, const double* query, std::uint32_t a, double to_centroid, std::size_t limit,
                 std::vector<Neighbour>& heap, std::vector<double>& dist, const float* floors,
                 std::size_t& offered) {
  const std::size_t d = tree.n_features;
  for (;;) {
    const KdNode& node = tree.nodes[a];
    // Nothing is pruned until the heap holds limit neighbours; after that heap[0] is the farthest
    // kept. The tests run from the cheapest, one table lookup, to the box, which reads all d
    // features.
    if (heap.size() == limit) {
      if (floors && static_cast<double>(floors[a]) >= heap[0].dist2) return;
      const double reach = std::sqrt(heap[0].dist2) + node.radius;
      // By the triangle inequality no row of the node is nearer than the centroid distance less
      // the radius. With heap[0].dist2 = 4 and radius 3 the reach is 5, so a node whose centroid
      // lies at squared distance 25 or more is skipped.
      if (to_centroid >= reach * reach) return;
      const std::size_t at = static_cast<std::size_t>(a) * d;
      if (box_distance(query, tree.box_lo.data() + at, tree.box_hi.data() + at, d) >= heap[0].dist2) return;
    }
    if (node.left == kNoChild) {
      const std::size_t count = node.end - node.start;
      offered += count;
      // The infinite bound asks for full distances. What is offered to the heap with them is the
      // position in tree order, not the caller's row number.
      block_distances(query, tree.points.data() + static_cast<std::size_t>(node.start) * d, count, d,
                      std::numeric_limits<double>::infinity(), dist.data());
      for (std::size_t i = 0; i < count; ++i)
        neighbour_heap_offer(heap, limit, dist[i], node.start + static_cast<std::uint32_t>(i));
      return;
    }
    const double dl = squared_distance(query, tree.centroids.data() + static_cast<std::size_t>(node.left) * d, d);
    const double dr = squared_distance(query, tree.centroids.data() + static_cast<std::size_t>(node.right) * d, d);
    const bool right_first = dr < dl || std::isnan(dl) || std::isnan(dr);
    // The nearer child is finished first, so the heap is as tight as it can be when the loop comes
    // round to test the farther one.
    search_from(tree, query, right_first ? node.right : node.left, right_first ? dr : dl, limit, heap, dist, floors,
                offered);
    a = right_first ? node.left : node.right;
    to_centroid = right_first ? dl : dr;
  }
}

}  // namespace

// The search may start at any node, not only the root. A floor must not exceed the distance to the
// nearest row of its node, or neighbours would be lost; null skips that test. rows_offered is
// added to, not reset.
void kdtree_search(const KdTree& tree, const double* query, std::uint32_t node, std::size_t limit,
                   std::vector<Neighbour>& heap, const float* floors, std::size_t* rows_offered) {
  if (tree.nodes.empty()) return;
  // One buffer per thread, kept between queries. A leaf has at most kLeafRows rows and uses up its
  // distances before the search moves on, so the whole recursion can share it.
  thread_local std::vector<double> dist(kLeafRows);
  const std::size_t d = tree.n_features;
  std::size_t offered = 0;
  search_from(tree, query, node, squared_distance(query, tree.centroids.data() + static_cast<std::size_t>(node) * d, d),
              limit, heap, dist, floors, offered);
  if (rows_offered) *rows_offered += offered;
}

}  // namespace zq::ml::neighbors
