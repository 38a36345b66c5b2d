/*
 * Grows random forests for regression and classification and predicts with them. Both fits bin the
 * training matrix once, then give fit_members a callback that copies the model's limits into a
 * tree and grows it on that member's bootstrap sample. A member's rows and its tree's seed come
 * from a single generator started from its index, so the order in which members finish does not
 * change the forest. The averaged importances are written last, and their length later tells
 * prediction how many features were fitted. The classifier fit also records how each member's
 * classes map to forest columns, which the probabilities depend on.
 */
#include "ml/tree/random_forest.hpp"

#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/random.hpp"
#include "ml/tree/row_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace zq::ml::tree {

namespace {

using detail::over_row_blocks;

// A ceiling as a count: negative or NaN gives 0, too large the largest count.
std::size_t saturating_count(double v) {
  // The comparison is negated because comparing with NaN is false either way, so NaN leaves here
  // too, as does the minus infinity of log2(0).
  if (!(v > 0.0)) return 0;
  // The bound is 2^64, which a double holds exactly, while the largest std::size_t would round up
  // to it. Casting a double at or above it is undefined behaviour, so the test must come before
  // the cast.
  if (v >= 18446744073709551616.0) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(v);
}

void require_members(std::size_t n_estimators) {
  if (n_estimators == 0) throw InputError("n_estimators must be at least 1: a forest without trees predicts nothing");
}

// Takes the plain mean per feature, without rescaling the result to sum to 1. Each tree must
// already hold n_features importances, and n_estimators must equal the number of trees for the
// divisor to be right.
void average_importances(std::vector<double>& out, std::size_t n_features, std::size_t n_estimators,
                         const auto& trees) {
  out.assign(n_features, 0.0);
  for (const auto& t : trees)
    for (std::size_t j = 0; j < n_features; ++j) out[j] += t.feature_importances[j];
  const double inv = 1.0 / static_cast<double>(n_estimators);
  for (double& v : out) v *= inv;
}

// Members are fitted a batch at a time and the list grows with them: the
// room of all n_estimators is never reserved up front. A member depends only
// on its index, so the batches give the forest one pass would. A member can
// take long: the caller's thread keeps polling for an interrupt meanwhile.
constexpr std::size_t kMemberBatch = 1024;

template <class Tree, class Y, class Fit>
void fit_members(std::vector<Tree>& trees, std::size_t n_estimators, const BinnedTreeData& data,
                 std::span<const Y> y, Fit&& fit) {
  trees.clear();
  // With 2500 members the batches hold 1024, 1024 and 452 trees.
  for (std::size_t first = 0; first < n_estimators; first += kMemberBatch) {
    const std::size_t count = std::min(kMemberBatch, n_estimators - first);
    // The list grows only between batches. Growing it can move the trees, so it must not happen
    // while tasks hold references into it; within a batch each task writes its own element alone.
    trees.resize(first + count);
    linalg::for_each_index_watched(count, [&](std::size_t i) {
      const std::size_t t = first + i;
      std::uint64_t draw_seed = 0;
      const std::vector<std::uint32_t> rows = forest_bootstrap_rows(t, data.n_rows, &draw_seed);
      std::vector<Y> sample_y(rows.size());
      // Targets follow the drawn order, repeats included, so that sample_y[r] belongs to the same
      // source row as rows[r], the list the binned sample is gathered with.
      for (std::size_t r = 0; r < rows.size(); ++r) sample_y[r] = y[rows[r]];
      const BinnedTreeData sample = gather_rows<std::uint32_t>(data, rows);
      fit(trees[t], sample_y, sample, draw_seed);
    });
  }
}

}  // namespace

// Matching is exact and case-sensitive. Fixed has no word here because it needs a count; a caller
// sets it directly in the struct.
MaxFeaturesChoice max_features_from_word(std::string_view word) {
  if (word == "log2") return {MaxFeaturesRule::Log2, 0};
  if (word == "all" || word == "none") return {MaxFeaturesRule::All, 0};
  return {MaxFeaturesRule::Sqrt, 0};
}

const char* max_features_word(MaxFeaturesChoice choice) {
  switch (choice.rule) {
    case MaxFeaturesRule::Log2: return "log2";
    case MaxFeaturesRule::All: return "all";
    case MaxFeaturesRule::Fixed: return "fixed";
    // Sqrt breaks out to the final return, which also answers for a value outside the enumerators.
    case MaxFeaturesRule::Sqrt: break;
  }
  return "sqrt";
}

// Roots and logarithms are rounded up: 10 features give 4 under Sqrt (3.16) and 4 under Log2
// (3.32). A single feature has log2 of 0, so Log2 is raised to at least 1. A Fixed count is passed
// on as given, not capped at n_features.
std::size_t max_features_count(MaxFeaturesChoice choice, std::size_t n_features) {
  const double p = static_cast<double>(n_features);
  switch (choice.rule) {
    case MaxFeaturesRule::Sqrt: return saturating_count(std::ceil(std::sqrt(p)));
    case MaxFeaturesRule::Log2: return std::max<std::size_t>(saturating_count(std::ceil(std::log2(p))), 1);
    case MaxFeaturesRule::Fixed: return choice.count;
    case MaxFeaturesRule::All: break;
  }
  return n_features;
}

std::vector<std::uint32_t> forest_bootstrap_rows(std::size_t tree_index, std::size_t n_rows,
                                                 std::uint64_t* state_after) {
  // Unsigned arithmetic wraps modulo 2^64, and the multiplier is odd, so different tree indices
  // always start from different states.
  std::uint64_t s = 0x0123456789ABCDEFULL + static_cast<std::uint64_t>(tree_index) * 0x9E3779B97F4A7C15ULL;
  std::vector<std::uint32_t> rows(n_rows);
  // Draws with replacement, so a row may appear several times or not at all. Indices are stored in
  // 32 bits, which limits n_rows to 2^32. With no rows nothing is drawn and the state stays at its
  // starting value.
  for (std::size_t i = 0; i < n_rows && n_rows > 0; ++i)
    rows[i] = static_cast<std::uint32_t>(linalg::xorshift_step(s) % static_cast<std::uint64_t>(n_rows));
  if (state_after) *state_after = s;
  return rows;
}

void fit_forest_regressor(RandomForestRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_fit_inputs(x, y);
  require_members(model.n_estimators);
  require_member_room(model.n_estimators, 1, least_regression_member_bytes(x.n_cols));
  // Worked out once from the full feature count, since each member sees every column and differs
  // only in its rows and draws.
  const std::size_t count = max_features_count(model.max_features, x.n_cols);
  const BinnedTreeData data = prepare_tree_data(x);
  fit_members<RegressionTree, double>(model.trees, model.n_estimators, data, y,
                                      [&](RegressionTree& tree, const std::vector<double>& ys, const BinnedTreeData& d,
                                          std::uint64_t seed) {
                                        // The limits are set before the tree is grown. Tasks run
                                        // this callback concurrently, so it only reads the model's
                                        // settings and writes to its own tree.
                                        tree.max_features = count;
                                        tree.max_depth = model.max_depth;
                                        tree.min_samples_split = model.min_samples_split;
                                        tree.min_samples_leaf = model.min_samples_leaf;
                                        fit_regression_tree(tree, ys, d, nullptr, seed);
                                      });
  average_importances(model.feature_importances, x.n_cols, model.n_estimators, model.trees);
}

std::vector<double> predict_forest_regressor(const RandomForestRegressorModel& model, const linalg::MatrixView& x) {
  // The importances' length stands in for the feature count at fit time, so that vector must stay
  // in step with the trees.
  require_predictable(!model.trees.empty(), model.feature_importances.size(), x);
  std::vector<double> out(x.n_rows, 0.0);
  const double inv = 1.0 / static_cast<double>(model.trees.size());
  // Tree by tree over a block of rows: each row still sums its trees in index order.
  over_row_blocks(x.n_rows, 256, [&](std::size_t b, std::size_t e) {
    for (const RegressionTree& tree : model.trees)
      for (std::size_t r = b; r < e; ++r) out[r] += regression_tree_predict_row(tree, x, r);
    // Scaling waits until all trees have been added to the block; each row belongs to one block,
    // so it is scaled once.
    for (std::size_t r = b; r < e; ++r) out[r] *= inv;
  });
  return out;
}

void fit_forest_classifier(RandomForestClassifierModel& model, const linalg::MatrixView& x,
                           std::span<const std::int32_t> labels) {
  require_fit_inputs(x, labels);
  require_members(model.n_estimators);
  require_member_room(model.n_estimators, 1, least_classification_member_bytes(x.n_cols));
  // The sorted labels define the forest's columns: position c in classes is column c in votes and
  // probabilities. They are taken from all rows, not from a member's sample.
  model.classes = linalg::unique_sorted_labels(labels);
  model.n_classes = model.classes.size();
  const std::size_t count = max_features_count(model.max_features, x.n_cols);
  const BinnedTreeData data = prepare_tree_data(x);
  fit_members<ClassificationTree, std::int32_t>(
      model.trees, model.n_estimators, data, labels.first(x.n_rows),
      [&](ClassificationTree& tree, const std::vector<std::int32_t>& ys, const BinnedTreeData& d,
          std::uint64_t seed) {
        tree.max_features = count;
        tree.max_depth = model.max_depth;
        tree.min_samples_split = model.min_samples_split;
        tree.min_samples_leaf = model.min_samples_leaf;
        // random_forest_predict_proba reads the class distribution stored at the leaves, so the
        // trees have to keep it.
        tree.keep_distributions = true;
        tree.use_entropy = false;
        fit_classification_tree(tree, ys, d, seed);
      });
  // A bootstrap sample can miss a class, so a member's class list may be shorter than the
  // forest's. With forest classes {2, 5, 9} and a member that saw only {2, 9}, its columns are {0,
  // 2}.
  model.member_columns.assign(model.trees.size(), {});
  for (std::size_t t = 0; t < model.trees.size(); ++t)
    for (std::int32_t c : model.trees[t].classes)
      model.member_columns[t].push_back(static_cast<std::uint32_t>(linalg::class_index(model.classes, c)));
  average_importances(model.feature_importances, x.n_cols, model.n_estimators, model.trees);
}

std::vector<std::int32_t> predict_forest(const RandomForestClassifierModel& model, const linalg::MatrixView& x) {
  require_predictable(!model.trees.empty() && !model.classes.empty(), model.feature_importances.size(), x);
  const std::size_t k = model.n_classes;
  std::vector<std::int32_t> out(x.n_rows);
  over_row_blocks(x.n_rows, 64, [&](std::size_t b, std::size_t e) {
    // One row of k counters per row of the block, local to the task so that blocks share no
    // counters. Row r starts at (r - b) * k.
    std::vector<std::uint32_t> tally((e - b) * k, 0);
    for (const ClassificationTree& tree : model.trees)
      for (std::size_t r = b; r < e; ++r) {
        const std::int32_t label = tree.nodes[leaf_index(tree.nodes, x.row(r))].label;
        // Leaves hold the original label rather than a column, so it is looked up among the
        // forest's classes before the vote is counted.
        ++tally[(r - b) * k + static_cast<std::size_t>(linalg::class_index(model.classes, label))];
      }
    for (std::size_t r = b; r < e; ++r) {
      const std::uint32_t* row = tally.data() + (r - b) * k;
      std::size_t best = 0;
      for (std::size_t c = 0; c < k; ++c)
        if (row[c] > row[best]) best = c;  // ties go to the smaller label
      out[r] = model.classes[best];
    }
  });
  return out;
}

std::vector<std::vector<double>> random_forest_predict_proba(const RandomForestClassifierModel& model,
                                                             const linalg::MatrixView& x) {
  std::vector<std::vector<double>> out(x.n_rows);
  // An unfitted model yields one empty vector per input row here, before the feature count is
  // checked.
  if (model.trees.empty() || model.classes.empty()) return out;
  require_feature_count(model.feature_importances.size(), x.n_cols);
  const double inv = 1.0 / static_cast<double>(model.trees.size());
  over_row_blocks(x.n_rows, 512, [&](std::size_t b, std::size_t e) {
    for (std::size_t r = b; r < e; ++r) out[r].assign(model.n_classes, 0.0);
    for (std::size_t t = 0; t < model.trees.size(); ++t) {
      const ClassificationTree& tree = model.trees[t];
      const std::vector<std::uint32_t>& columns = model.member_columns[t];
      for (std::size_t r = b; r < e; ++r) {
        const std::vector<double>& d = tree.nodes[leaf_index(tree.nodes, x.row(r))].distribution;
        double total = 0.0;
        for (double v : d) total += v;
        // Each leaf is scaled to sum to 1, so a member's weight does not depend on its leaf's
        // size: {3, 1} with columns {0, 2} adds 0.75 to column 0 and 0.25 to column 2. Classes the
        // member never saw gain nothing. A total of zero is left undivided to avoid NaN.
        for (std::size_t c = 0; c < d.size(); ++c) out[r][columns[c]] += total > 0.0 ? d[c] / total : d[c];
      }
    }
    for (std::size_t r = b; r < e; ++r)
      for (double& v : out[r]) v *= inv;
  });
  return out;
}

// The four shims forward their arguments unchanged, so checks, exceptions and results are those of
// the functions they call.
void random_forest_regressor_fit_shim(RandomForestRegressorModel& model, const linalg::MatrixView& x,
                                      std::span<const double> y) {
  fit_forest_regressor(model, x, y);
}
std::vector<double> random_forest_regressor_predict_shim(const RandomForestRegressorModel& model,
                                                         const linalg::MatrixView& x) {
  return predict_forest_regressor(model, x);
}
void random_forest_classifier_fit_shim(RandomForestClassifierModel& model, const linalg::MatrixView& x,
                                       std::span<const std::int32_t> labels) {
  fit_forest_classifier(model, x, labels);
}
std::vector<std::int32_t> random_forest_classifier_predict_shim(const RandomForestClassifierModel& model,
                                                                const linalg::MatrixView& x) {
  return predict_forest(model, x);
}

}  // namespace zq::ml::tree
