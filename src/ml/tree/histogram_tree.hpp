// The regression tree grown from per-node histograms kept between levels:
// a node's histograms (target sum, sum of squares and row count per bin of
// every feature) are accumulated once over its rows, the smaller child's
// over its own rows and the larger child's as parent minus smaller. The
// tree is the one `fit_regression_tree` grows (same pre-order numbering,
// candidate draws, stop rules, winners and in-place partition, leaf values
// summed in row-list order); a bin total found by subtraction may differ
// from a direct sum in its last bits, so a split decided by such a margin
// may differ. Used by the boosting stages, which refit shallow trees on all
// rows many times over.
#pragma once

#include "ml/tree/binning.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::tree {

void fit_regression_tree_histograms(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                                    std::vector<std::uint32_t>* leaf_of_row = nullptr);

}  // namespace zq::ml::tree
