// A shallow regression tree laid out for fast prediction: the complete
// binary tree of its depth in heap order (the children of slot i at 2i + 1
// and 2i + 2), feature and threshold arrays for the splits and the leaf
// values at the bottom. A leaf above the bottom becomes splits whose two
// sides carry the same leaf, so every row takes exactly `depth` steps and
// lands on the leaf value the node walk gives (NaN goes right at every
// split, as in the walk). Deep trees keep the node walk.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::ml::tree {

struct FlatTree {
  std::size_t depth = 0;
  std::vector<std::uint32_t> feature;  // 2^depth - 1 splits
  std::vector<double> threshold;
  std::vector<double> value;           // 2^depth leaves
  const RegressionTree* deep = nullptr;  // set instead when the tree is too deep to lay out
};

inline constexpr std::size_t kFlatMaxDepth = 10;

FlatTree flatten_tree(const RegressionTree& tree);

// out[r * stride] += (leaf value of row r) * scale for r in [begin, end),
// the product formed as the node walk's caller forms it.
void add_tree_outputs(const FlatTree& tree, const linalg::MatrixView& x, std::size_t begin, std::size_t end,
                      double scale, double* out, std::size_t stride);

}  // namespace zq::ml::tree
