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
};

// `values` holds n_samples rows of n_features numbers without NaN;
// n_samples fits 32 bits and n_features is at least 1.
KdTree kdtree_build(const double* values, std::size_t n_samples, std::size_t n_features);
std::uint32_t kdtree_build_node(const double* values, std::vector<std::uint32_t>& order, std::size_t start,
                                std::size_t end, std::size_t n_features, std::vector<KdNode>& nodes,
                                std::vector<double>& centroids);
// The bounding box of every node, from the rows of its range.
void kdtree_build_boxes(KdTree& tree);

// Offers the rows below `node` to the heap (row numbers are tree positions).
// Besides the centroid test, a node whose box lies no nearer than the
// farthest kept candidate is skipped: its rows would all be dropped.
void kdtree_search(const KdTree& tree, const double* query, std::uint32_t node, std::size_t limit,
                   std::vector<Neighbour>& heap);

}  // namespace zq::ml::neighbors
