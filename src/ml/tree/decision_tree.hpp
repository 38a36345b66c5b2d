// Histogram-binned decision trees: the regression tree (variance reduction),
// the classification tree (Gini on class counts) and the sample-weighted
// classification tree (Gini on class weight sums) that AdaBoost boosts. All
// three grow depth-first in pre-order from a seeded candidate draw (a fixed
// seed for a lone tree, one per member in a forest), so the same data and
// parameters give the same tree on any number of threads.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/tree/binning.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::ml::tree {

inline constexpr std::uint64_t kTreeSeed = 0x0123456789ABCDEFULL;

// The depth limit of a `max_depth` that may be None: None grows until the
// other stopping rules end every branch.
inline std::size_t depth_limit(std::optional<std::uint64_t> max_depth) {
  return max_depth ? static_cast<std::size_t>(*max_depth) : SIZE_MAX;
}

struct SplitFields {
  bool leaf = true;
  std::size_t feature = 0;
  double threshold = 0.0;
  std::uint32_t left = 0, right = 0;  // children, numbered after their parent
  std::size_t n_samples = 0;
};

struct RegressionNode : SplitFields {
  double value = 0.0;  // leaves: mean target of their rows
};

struct ClassificationNode : SplitFields {
  std::vector<double> distribution;  // leaves: class counts or weight sums (empty unless kept)
  double majority_score = 0.0;
  std::int32_t label = 0;
};

struct RegressionTree {
  std::optional<std::size_t> max_features;  // candidates drawn per node; absent = every feature
  std::vector<RegressionNode> nodes;
  std::vector<double> feature_importances;
  std::size_t max_depth = 10;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
  // A node whose targets vary by no more than this (a variance) is a leaf.
  // Boosting sets it in the units of its residuals; 0 splits every node
  // that has any spread.
  double spread_floor = 0.0;
};

struct ClassificationTree {
  std::optional<std::size_t> max_features;
  std::vector<std::int32_t> classes;
  std::vector<ClassificationNode> nodes;
  std::vector<double> feature_importances;
  std::size_t max_depth = 10;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
  std::size_t n_classes = 0;
  bool keep_distributions = true;
  bool use_entropy = false;  // reported only: every tree splits by Gini
};

// The checks every tree learner's fit makes before touching its model:
// trainable X (rows, finite values) and a target or label per row.
void require_fit_inputs(const linalg::MatrixView& x, std::span<const double> y);
void require_fit_inputs(const linalg::MatrixView& x, std::span<const std::int32_t> labels);

// Rows a prediction may run through: a fitted model (unless there are no
// rows) and the fit's column count.
void require_predictable(bool fitted, std::size_t n_fitted, const linalg::MatrixView& x);

// Ensembles keep every member they fit, so a member count from the caller is
// checked against memory before the first member is built: each member is at
// least its record, one leaf and its importances. Refuses (InputError naming
// n_estimators) `n_estimators` stages of `per_stage` such members that memory
// cannot hold. A count that fits is the caller's to wait for.
std::size_t least_regression_member_bytes(std::size_t n_features);
std::size_t least_classification_member_bytes(std::size_t n_features);
void require_member_room(std::uint64_t n_estimators, std::size_t per_stage, std::size_t member_bytes);

// ---- growing on binned data (ensembles call these per member) ----

// `leaf_of_row`, when given, receives the leaf number of every training row.
// `draw_seed` starts the per-node draw of candidate features; a lone tree
// keeps the fixed seed, an ensemble gives each member its own.
void fit_regression_tree(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                         std::vector<std::uint32_t>* leaf_of_row = nullptr, std::uint64_t draw_seed = kTreeSeed);
void fit_classification_tree(ClassificationTree& tree, std::span<const std::int32_t> labels,
                             const BinnedTreeData& data, std::uint64_t draw_seed = kTreeSeed);
void fit_weighted_tree(ClassificationTree& tree, std::span<const std::int32_t> labels, const BinnedTreeData& data,
                       std::span<const double> weights);

// ---- walks ----

template <class Node>
std::size_t leaf_index(const std::vector<Node>& nodes, const double* row) {
  std::size_t k = 0;
  while (!nodes[k].leaf) k = row[nodes[k].feature] <= nodes[k].threshold ? nodes[k].left : nodes[k].right;
  return k;
}

double regression_tree_predict_row(const RegressionTree& tree, const linalg::MatrixView& x, std::size_t row);
std::int32_t classification_tree_predict_row(const ClassificationTree& tree, const linalg::MatrixView& x,
                                             std::size_t row);
// Sequential over [begin, end).
std::vector<double> tree_predict_rows(const RegressionTree& tree, const linalg::MatrixView& x, std::size_t begin,
                                      std::size_t end);
std::vector<std::int32_t> tree_classify_rows(const ClassificationTree& tree, const linalg::MatrixView& x,
                                             std::size_t begin, std::size_t end);
// The leaf's distribution divided by its sum (unchanged when the sum is not positive).
std::vector<double> tree_predict_proba_row(const ClassificationTree& tree, const double* row);
std::vector<std::vector<double>> decision_tree_predict_proba(const ClassificationTree& tree,
                                                             const linalg::MatrixView& x);
// Every row, on the pool from 256 rows.
std::vector<double> tree_regress_all(const RegressionTree& tree, const linalg::MatrixView& x);
std::vector<std::int32_t> tree_classify_all(const ClassificationTree& tree, const linalg::MatrixView& x);

// ---- the entries of the classes, the searches and the JSON commands ----

void decision_tree_regressor_fit(RegressionTree& tree, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> decision_tree_regressor_predict(const RegressionTree& tree, const linalg::MatrixView& x);
std::vector<double> decision_tree_regressor_predict_shim(const RegressionTree& tree, const linalg::MatrixView& x);
void decision_tree_classifier_fit(ClassificationTree& tree, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels);
std::vector<std::int32_t> decision_tree_classifier_predict(const ClassificationTree& tree,
                                                           const linalg::MatrixView& x);
std::vector<std::int32_t> decision_tree_classifier_predict_shim(const ClassificationTree& tree,
                                                                const linalg::MatrixView& x);
// Checked probabilities for the classes: one row per X row.
std::vector<std::vector<double>> decision_tree_classifier_predict_proba(const ClassificationTree& tree,
                                                                        const linalg::MatrixView& x);

// Class position of every label (binary search in the sorted classes).
std::vector<std::uint32_t> class_codes(std::span<const std::int32_t> classes, std::span<const std::int32_t> labels,
                                       std::size_t n);

}  // namespace zq::ml::tree
