/*
 * Turns a regression tree into a complete binary tree held in plain arrays, then adds its scaled
 * leaf values to an output column for a range of rows. flatten_tree measures the depth, sizes the
 * arrays and fills them recursively from the root; add_tree_outputs then steps down them by index
 * arithmetic alone. A tree deeper than kFlatMaxDepth is kept as a pointer to the caller's tree,
 * which must outlive the FlatTree.
 */
#include "ml/tree/flat_tree.hpp"

#include <algorithm>
#include <limits>

namespace zq::ml::tree {

namespace {

// Children are numbered after their parents, so one forward pass gives
// every node's level.
std::size_t depth_of(const std::vector<RegressionNode>& nodes) {
  std::vector<std::size_t> level(nodes.size(), 0);
  std::size_t deepest = 0;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    deepest = std::max(deepest, level[k]);
    if (!nodes[k].leaf) level[nodes[k].left] = level[nodes[k].right] = level[k] + 1;
  }
  return deepest;
}

void place(const std::vector<RegressionNode>& nodes, std::size_t k, std::size_t slot, std::size_t level,
           FlatTree& out) {
  if (level == out.depth) {
    // Bottom slots follow the splits: at depth 2 there are 3 splits, so slots 3 to 6 map to values
    // 0 to 3.
    out.value[slot - (out.feature.size())] = nodes[k].value;
    return;
  }
  const RegressionNode& node = nodes[k];
  if (node.leaf) {
    // Both sides hold this leaf, so the direction taken does not matter.
    out.feature[slot] = 0;
    out.threshold[slot] = std::numeric_limits<double>::infinity();
    // The node stays k while the slot descends, so a leaf at level 1 of a depth 3 tree fills 4
    // values.
    place(nodes, k, 2 * slot + 1, level + 1, out);
    place(nodes, k, 2 * slot + 2, level + 1, out);
    return;
  }
  out.feature[slot] = static_cast<std::uint32_t>(node.feature);
  out.threshold[slot] = node.threshold;
  place(nodes, node.left, 2 * slot + 1, level + 1, out);
  place(nodes, node.right, 2 * slot + 2, level + 1, out);
}

template <std::size_t Depth>
void walk_fixed(const FlatTree& t, const linalg::MatrixView& x, std::size_t begin, std::size_t end, double scale,
                double* out, std::size_t stride) {
  const std::uint32_t* feature = t.feature.data();
  const double* threshold = t.threshold.data();
  const double* value = t.value.data() - ((std::size_t{1} << Depth) - 1);
  for (std::size_t r = begin; r < end; ++r) {
    const double* row = x.row(r);
    std::size_t i = 0;
    // The negated <= sends NaN right, where a plain > would send it left. At depth 2, right then
    // left visits slots 0, 2, 5 and reads leaf value 5 - 3 = 2.
    for (std::size_t d = 0; d < Depth; ++d) i = 2 * i + 1 + static_cast<std::size_t>(!(row[feature[i]] <= threshold[i]));
    out[r * stride] += value[i] * scale;
  }
}

void walk_any(const FlatTree& t, const linalg::MatrixView& x, std::size_t begin, std::size_t end, double scale,
              double* out, std::size_t stride) {
  const std::uint32_t* feature = t.feature.data();
  const double* threshold = t.threshold.data();
  const double* value = t.value.data() - t.feature.size();
  for (std::size_t r = begin; r < end; ++r) {
    const double* row = x.row(r);
    std::size_t i = 0;
    for (std::size_t d = 0; d < t.depth; ++d)
      i = 2 * i + 1 + static_cast<std::size_t>(!(row[feature[i]] <= threshold[i]));
    out[r * stride] += value[i] * scale;
  }
}

}  // namespace

FlatTree flatten_tree(const RegressionTree& tree) {
  FlatTree out;
  const std::size_t depth = depth_of(tree.nodes);
  if (depth > kFlatMaxDepth) {
    out.deep = &tree;
    return out;
  }
  out.depth = depth;
  // Depth 0 gives no splits and one value, the root's.
  out.feature.assign((std::size_t{1} << depth) - 1, 0);
  out.threshold.assign(out.feature.size(), 0.0);
  out.value.assign(std::size_t{1} << depth, 0.0);
  place(tree.nodes, 0, 0, 0, out);
  return out;
}

// Rows index out from its start, not from begin; the classifier passes out + c with stride k to
// fill class c's column.
void add_tree_outputs(const FlatTree& tree, const linalg::MatrixView& x, std::size_t begin, std::size_t end,
                      double scale, double* out, std::size_t stride) {
  // Tested before the switch because a deep tree leaves depth at 0 and its arrays empty, which
  // case 0 would read.
  if (tree.deep) {
    for (std::size_t r = begin; r < end; ++r) out[r * stride] += regression_tree_predict_row(*tree.deep, x, r) * scale;
    return;
  }
  // Chosen once per call, so the shallow depths run a loop whose length is known at compile time.
  switch (tree.depth) {
    case 0: return walk_fixed<0>(tree, x, begin, end, scale, out, stride);
    case 1: return walk_fixed<1>(tree, x, begin, end, scale, out, stride);
    case 2: return walk_fixed<2>(tree, x, begin, end, scale, out, stride);
    case 3: return walk_fixed<3>(tree, x, begin, end, scale, out, stride);
    case 4: return walk_fixed<4>(tree, x, begin, end, scale, out, stride);
    case 5: return walk_fixed<5>(tree, x, begin, end, scale, out, stride);
    default: return walk_any(tree, x, begin, end, scale, out, stride);
  }
}

}  // namespace zq::ml::tree
