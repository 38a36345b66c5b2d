// The space-partitioning tree of the k-nearest-neighbour models: every node
// keeps the centroid of its rows and the radius around it that holds them
// all, so a search skips a node that cannot hold a row nearer than the
// farthest candidate kept. Built for many rows of few features.
#pragma once
#include "ml/neighbors/neighbour_heap.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::ml::neighbors {

inline constexpr std::uint32_t kNoChild = 0xFFFFFFFFu;
inline constexpr std::size_t kLeafRows = 40;  // ranges of at most this many rows are leaves
// Squared norms up to this keep every term of the node floors finite.
inline constexpr double kFloorMaxNorm = 1e300;

struct KdNode {
  double radius;
  std::uint32_t left;  // kNoChild in a leaf
  std::uint32_t right;
  std::uint32_t start;  // tree positions [start, end)
  std::uint32_t end;
};

struct KdTree {
  std::vector<KdNode> nodes;        // a node before its left subtree, that before its right
  std::vector<double> centroids;    // n_features per node
  std::vector<double> box_lo, box_hi;  // per node, the smallest and largest value of each feature
  std::vector<std::uint32_t> order; // tree position -> training row
  std::vector<double> points;       // the training rows in tree order
  std::size_t n_features = 0;
  // For the node floors of kdtree_node_floors: the squared norm of every
  // row in tree order and the leaves in position order; floors_usable is
  // false when a norm is too large for the bound (no floors, plain walks).
  std::vector<double> norms;
  std::vector<std::uint32_t> leaves;
  bool floors_usable = false;
};

// `values` holds n_samples rows of n_features numbers without NaN;
// n_samples fits 32 bits and n_features is at least 1. Builds on the pool;
// the result is that of kdtree_build_node from the root over the identity
// order, followed by kdtree_build_boxes and kdtree_prepare_scan.
KdTree kdtree_build(const double* values, std::size_t n_samples, std::size_t n_features);
// Nodes of a tree over n_rows rows (it depends on the count alone).
std::size_t kdtree_node_count(std::size_t n_rows);
// The plain recursion over the tree positions [start, end).
std::uint32_t kdtree_build_node(const double* values, std::vector<std::uint32_t>& order, std::size_t start,
                                std::size_t end, std::size_t n_features, std::vector<KdNode>& nodes,
                                std::vector<double>& centroids);
// The bounding box of every node, from the rows of its range.
void kdtree_build_boxes(KdTree& tree);
// The norms and leaves of a built tree.
void kdtree_prepare_scan(KdTree& tree);

// Offers the rows below `node` to the heap (row numbers are tree positions).
// Besides the centroid test, a node whose box lies no nearer than the
// farthest kept candidate is skipped: its rows would all be dropped.
// With `floors` (one per node, kdtree_node_floors), a node whose floor is
// no nearer than the farthest kept candidate is skipped as well: again all
// its rows would be dropped, so the heap ends the same. `rows_offered`, if
// given, grows by the rows offered.
void kdtree_search(const KdTree& tree, const double* query, std::uint32_t node, std::size_t limit,
                   std::vector<Neighbour>& heap, const float* floors = nullptr, std::size_t* rows_offered = nullptr);

// For m queries (row i at queries + i * stride, first n_features values),
// floors[i * nodes + a] = a number that no squared distance (as
// squared_distance computes it) from query i to a row below node a falls
// short of. From blocked matrix products |q|^2 + |r|^2 - 2 q.r less a
// bound on their rounding error. A query whose norm is too large for the
// bound gets floors of -infinity. Needs tree.floors_usable.
void kdtree_node_floors(const KdTree& tree, const double* queries, std::size_t stride, std::size_t m,
                        std::vector<float>& floors);

}  // namespace zq::ml::neighbors
