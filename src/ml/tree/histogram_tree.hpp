// The regression tree grown from per-node histograms kept between levels:
// a node's histograms (target sum, sum of squares and row count per bin of
// every feature) are accumulated once over its rows, the smaller child's
// over its own rows and the larger child's as parent minus smaller. The
// tree is the one `fit_regression_tree` grows (same pre-order numbering,
// candidate draws, stop rules and winners), with differences in the last
// bits only: the partition is stable, so a node's rows stay in ascending row
// order and its sums run in that order in fixed blocks counted from its
// first row; a large node's histograms are summed over fixed row blocks and
// the block totals added in block order; and a bin total found by
// subtraction may differ from a direct sum. The blocks depend on the node's
// size alone, so any number of threads gives the same numbers. A split
// decided by such a margin may differ. Used by the boosting stages, which
// refit shallow trees on all rows many times over.
#pragma once

#include "ml/tree/binning.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace zq::ml::tree {

// Where the training rows ended: every leaf's rows form one slice of `rows`,
// in ascending row order.
struct LeafSlice {
  std::uint32_t node;
  std::size_t begin, end;
};
// One tree's (target sum, sum of squares) of a bin, side by side so one
// two-lane add updates both.
typedef double HistogramMoments __attribute__((vector_size(16)));
// A bin of L trees grown together: each tree's moments, and the row count
// they share.
template <std::size_t L>
struct alignas(32) LaneCell {
  HistogramMoments m[L];
  std::uint64_t cnt;
};
// Histograms kept from one tree to the next; a deque, so a histogram stays
// in place while more are added.
template <std::size_t L>
struct HistogramRoom {
  std::deque<std::vector<LaneCell<L>>> histograms;
};
struct TreeLeafRows {
  std::vector<std::uint32_t> rows;
  std::vector<LeafSlice> leaves;
  // The targets in the order of `rows`: a leaf's slice holds its rows' targets.
  std::vector<double> targets;
  // Room the builder reuses from one tree to the next when the same record
  // is passed again (a boosting fit passes one per class).
  std::vector<std::uint32_t> spare_rows;
  std::vector<double> spare_targets;
  HistogramRoom<1> single;
  HistogramRoom<2> paired;
  // Rows per bin over all rows: the root's counts, the same for every tree
  // grown on one binned data set (a record serves one data set).
  std::vector<std::uint64_t> root_counts;
  // Per feature, partition block of all rows and bin: rows with that code
  // or a lower one (the root's partitions read them instead of counting).
  std::vector<std::uint32_t> root_block_counts;
};

void fit_regression_tree_histograms(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                                    TreeLeafRows* leaves = nullptr);

// Two trees on two targets over the same rows, grown together: each is the
// tree `fit_regression_tree_histograms` grows on its own target, to the
// bit. While both trees split a node alike (as the two classes of a
// two-class boosting stage nearly always do), one pass over the node's rows
// serves both: one histogram pass, one partition. Where they part, each
// goes on alone. Both trees take every feature as a candidate and have the
// same stop rules, or they are grown one after the other.
void fit_regression_tree_pair_histograms(RegressionTree& a, RegressionTree& b, std::span<const double> ya,
                                         std::span<const double> yb, const BinnedTreeData& data, TreeLeafRows& rows_a,
                                         TreeLeafRows& rows_b);

}  // namespace zq::ml::tree
