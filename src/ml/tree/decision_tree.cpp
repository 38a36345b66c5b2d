/*
 * Fits decision trees on binned data and walks them over raw rows to answer predictions. A checked
 * fit validates its inputs, bins the matrix and gives grow_tree a criterion object that summarises
 * a node's rows, scores candidate features and fills in leaves. One criterion reduces the variance
 * of real targets; the other, a template, reduces Gini impurity on row counts or on weight sums.
 * Prediction needs no bins: it compares raw values with the node thresholds from the root down.
 * The functions that take binned data or a single row leave most checks to their callers, while
 * the entries at the end check first and then delegate.
 */
#include "ml/tree/decision_tree.hpp"

#include "core/sys/memory_budget.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/tree/tree_builder.hpp"

#include <array>
#include <limits>
#include <string>
#include <stdexcept>

namespace zq::ml::tree {

namespace {

using detail::TreeLimits;

// ---- variance reduction ----

struct RegressionCriterion {
  using Node = RegressionNode;
  // Sum and squares are kept beside the variance so that search can get the right side of any
  // boundary by subtracting the left side, without a second pass over the rows.
  struct Stats {
    double sum, squares, variance;
    std::vector<double> targets;  // of the node's rows, in row-list order: read once per candidate
  };
  const BinnedTreeData& data;
  std::span<const double> y;
  std::size_t min_samples_leaf;

  // The targets are stored by position in rows, not by row number, so search must receive this
  // Stats together with the same row list in the same order.
  Stats summarise(const std::uint32_t* rows, std::size_t n) const {
    Stats st{0.0, 0.0, 0.0, std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
      const double v = y[rows[i]];
      st.targets[i] = v;
      st.sum += v;
      st.squares += v * v;
    }
    st.variance = detail::moments_variance(st.sum, st.squares, static_cast<double>(n));
    return st;
  }
  // The mean divides by n, so a node must hold at least one row.
  void open(Node& node, const Stats& st, std::size_t n) const { node.value = st.sum / static_cast<double>(n); }
  // Only a node without spread stops here, whatever the targets' units (a
  // NaN variance does not: its gains are NaN and never win).
  bool stops(const Stats& st, std::size_t) const { return st.variance <= 0.0; }
  double importance_weight(const Stats&, std::size_t n) const { return static_cast<double>(n); }
  // The leaf's value comes from open, so closing adds nothing.
  void close_leaf(Node&, const Stats&) const {}

  // Builds a histogram of the targets per bin, then sweeps the boundaries from left to right and
  // returns the best bin with its gain. For targets 1, 1, 5, 5 in bins 0, 0, 1, 2 the node has sum
  // 12, squares 52 and variance 4. The boundary after bin 0 leaves both sides without spread and
  // gains 4; the one after bin 1 has left variance 27/3 - (7/3)^2 = 3.56 and gains 4 - 0.75 * 3.56
  // = 1.33. The result is {0, 4}.
  std::pair<std::size_t, double> search(std::size_t f, const std::uint32_t* rows, std::size_t n,
                                        const Stats& st) const {
    // Per-thread scratch, reused by every search on the thread; the search
    // itself never waits on the pool, so no other search can interleave.
    thread_local std::array<double, kMaxBins> sum, sq;
    thread_local std::array<std::uint32_t, kMaxBins> cnt;
    const std::size_t bins = data.bin_counts[f];
    // Only the first bins entries are cleared. Later ones may hold values of a feature with more
    // bins, which is harmless because the codes of this feature stay below bins.
    std::fill_n(sum.begin(), bins, 0.0);
    std::fill_n(sq.begin(), bins, 0.0);
    std::fill_n(cnt.begin(), bins, 0u);
    const std::uint8_t* codes = data.column(f);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t c = codes[rows[i]];
      const double v = st.targets[i];
      sum[c] += v;
      sq[c] += v * v;
      ++cnt[c];
    }
    // A gain of 0 means that no split was found. Bin 0 is also a valid split, so the caller has to
    // judge by the gain and not by the bin.
    if (bins < 2) return {0, 0.0};
    const double dn = static_cast<double>(n);
    std::size_t best_bin = 0, nl = 0;
    double best = 0.0, sl = 0.0, ql = 0.0;
    // The last bin is left out as a boundary because every row would go left.
    for (std::size_t b = 0; b + 1 < bins; ++b) {
      if (cnt[b] == 0) continue;  // an empty bin repeats the boundary before it
      nl += cnt[b];
      sl += sum[b];
      ql += sq[b];
      // The running totals are updated before this test and the loop goes on, since a left side
      // that is too small now can grow large enough at a later bin. A minimum of 1 or more also
      // keeps both divisors below above zero.
      if (nl < min_samples_leaf || n - nl < min_samples_leaf) continue;
      const std::size_t nr = n - nl;
      const double dl = static_cast<double>(nl), dr = static_cast<double>(nr);
      const double sr = st.sum - sl, qr = st.squares - ql;
      const double var_l = ql / dl - (sl / dl) * (sl / dl);
      const double var_r = qr / dr - (sr / dr) * (sr / dr);
      const double gain = st.variance - (dl / dn) * var_l - (dr / dn) * var_r;
      // The strict comparison keeps the lowest bin on ties, and rejects zero, negative and NaN
      // gains.
      if (gain > best) {
        best = gain;
        best_bin = b;
      }
    }
    return {best_bin, best};
  }
};

// ---- Gini on class counts or class weight sums ----

// Largest entry, the later one on ties.
std::size_t majority(std::span<const double> tally) {
  // An empty tally also returns 0, so a caller must rule that out before it indexes with the
  // result. For {3, 5, 5} the answer is 2.
  std::size_t best = 0;
  for (std::size_t c = 0; c < tally.size(); ++c)
    if (tally[c] >= tally[best]) best = c;
  return best;
}

// One minus the sum of squared class shares: {3, 1} with total 4 gives 1 - (0.5625 + 0.0625) =
// 0.375. The total must not be zero.
double gini(std::span<const double> tally, double total) {
  double s = 0.0;
  for (double t : tally) s += (t / total) * (t / total);
  return 1.0 - s;
}

// Weighted picks at compile time between weight sums and row counts; the unweighted form never
// indexes weights, which may then be empty. The spans and references own nothing, so the data,
// codes, weights and tree must outlive the criterion.
template <bool Weighted>
struct GiniCriterion {
  using Node = ClassificationNode;
  struct Stats {
    std::vector<double> tally;  // per class: row count or weight sum
    double total;               // rows or weight
    std::size_t present;
    double impurity;
  };
  const BinnedTreeData& data;
  std::span<const std::uint32_t> codes;
  std::span<const double> weights;  // weighted tree only
  const ClassificationTree& tree;

  std::size_t k() const { return tree.n_classes; }

  Stats summarise(const std::uint32_t* rows, std::size_t n) const {
    Stats st{std::vector<double>(k(), 0.0), 0.0, 0, 0.0};
    if constexpr (Weighted) {
      for (std::size_t i = 0; i < n; ++i) {
        st.tally[codes[rows[i]]] += weights[rows[i]];
        st.total += weights[rows[i]];
      }
      // A class whose weight has shrunk to 1e-15 or less counts as absent, so a node left with one
      // class of real weight stops as if it were pure.
      for (double w : st.tally) st.present += w > 1e-15;
      // A node without any weight gets impurity 0 here, as the class shares would otherwise be
      // 0/0.
      st.impurity = st.total > 0.0 ? gini(st.tally, st.total) : 0.0;
    } else {
      // Counting in integers and converting once keeps the tallies exact.
      std::vector<std::uint64_t> counts(k(), 0);
      for (std::size_t i = 0; i < n; ++i) ++counts[codes[rows[i]]];
      for (std::size_t c = 0; c < k(); ++c) {
        st.tally[c] = static_cast<double>(counts[c]);
        st.present += counts[c] > 0;
      }
      st.total = static_cast<double>(n);
      st.impurity = gini(st.tally, st.total);
    }
    return st;
  }
  void open(Node&, const Stats&, std::size_t) const {}
  bool stops(const Stats& st, std::size_t) const { return st.present < 2; }
  double importance_weight(const Stats& st, std::size_t n) const {
    return Weighted ? st.total : static_cast<double>(n);
  }
  // The tally position doubles as the index into the sorted classes. With classes {3, 7} and tally
  // {2, 2} the tie goes to position 1, so the label is 7. Weighted trees store the distribution
  // whatever keep_distributions says; majority_score is stored either way.
  void close_leaf(Node& node, const Stats& st) const {
    const std::size_t m = majority(st.tally);
    if (Weighted || tree.keep_distributions) node.distribution = st.tally;
    node.majority_score = st.tally.empty() ? 0.0 : st.tally[m];
    node.label = tree.classes.empty() ? 0 : tree.classes[m];
  }

  // Fills a table of bins by classes, then moves one bin at a time from the right tally to the
  // left and scores each boundary. With tally {2, 2} and a first bin of {2, 0}, both sides become
  // pure and the gain is the whole impurity, 0.5.
  std::pair<std::size_t, double> search(std::size_t f, const std::uint32_t* rows, std::size_t n,
                                        const Stats& st) const {
    using Cell = std::conditional_t<Weighted, double, std::uint32_t>;
    thread_local std::vector<Cell> table;
    const std::size_t bins = data.bin_counts[f], kk = k();
    // The table outlives the call on its thread, so it is resized and zeroed for each search; the
    // number of bins differs between features.
    table.assign(bins * kk, Cell{});
    const std::uint8_t* col = data.column(f);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t r = rows[i];
      if constexpr (Weighted) {
        table[col[r] * kk + codes[r]] += weights[r];
      } else {
        ++table[col[r] * kk + codes[r]];
      }
    }
    if (bins < 2 || kk == 0) return {0, 0.0};
    std::vector<double> left(kk, 0.0), right = st.tally;
    const double total = st.total;
    double wl = 0.0, best = 0.0;
    std::size_t best_bin = 0, nl = 0;
    for (std::size_t b = 0; b + 1 < bins; ++b) {
      const Cell* cells = table.data() + b * kk;
      double in_bin = 0.0;
      for (std::size_t c = 0; c < kk; ++c) in_bin += static_cast<double>(cells[c]);
      // In a weighted tree this also skips a bin whose rows all have weight zero, as moving them
      // changes neither side.
      if (!(in_bin > 0.0)) continue;  // an empty bin repeats the boundary before it
      for (std::size_t c = 0; c < kk; ++c) {
        left[c] += static_cast<double>(cells[c]);
        right[c] -= static_cast<double>(cells[c]);
      }
      double dl, dr;
      if constexpr (Weighted) {
        wl += in_bin;
        // The weighted form limits the weight on each side rather than the number of rows, which
        // also keeps the divisors of both Gini terms away from zero.
        if (!(wl >= 1e-15 && total - wl >= 1e-15)) continue;
        dl = wl;
        dr = total - wl;
      } else {
        for (std::size_t c = 0; c < kk; ++c) nl += cells[c];
        if (nl < tree.min_samples_leaf || n - nl < tree.min_samples_leaf) continue;
        dl = static_cast<double>(nl);
        dr = static_cast<double>(n - nl);
      }
      const double gain = st.impurity - (dl / total) * gini(left, dl) - (dr / total) * gini(right, dr);
      if (gain > best) {
        best = gain;
        best_bin = b;
      }
    }
    return {best_bin, best};
  }
};

// min_samples_leaf is not passed on here because the criteria apply it themselves while they
// search.
TreeLimits limits_of(const auto& tree, std::uint64_t seed) {
  return {tree.max_features, tree.max_depth, tree.min_samples_split, seed};
}

// The classes and their count must be set before growth starts: the criterion reads them through
// its reference to the tree to size the tallies and to label the leaves.
template <bool Weighted>
void fit_gini(ClassificationTree& tree, std::span<const std::int32_t> labels, const BinnedTreeData& data,
              std::span<const double> weights, std::uint64_t seed) {
  require_row_count(data.n_rows);
  tree.classes = linalg::unique_sorted_labels(labels);
  tree.n_classes = tree.classes.size();
  const std::vector<std::uint32_t> codes = class_codes(tree.classes, labels, data.n_rows);
  GiniCriterion<Weighted> crit{data, codes, weights, tree};
  grow_tree(tree.nodes, tree.feature_importances, data, limits_of(tree, seed), crit, nullptr);
}

// Each row writes only its own slot, so the result is the same in either branch. The callable may
// run on several threads at once and must not change shared state.
template <class Out, class Row>
std::vector<Out> map_rows(std::size_t n_rows, Row&& row) {
  std::vector<Out> out(n_rows);
  if (n_rows < 256) {
    for (std::size_t r = 0; r < n_rows; ++r) out[r] = row(r);
  } else {
    linalg::for_each_index(n_rows, [&](std::size_t r) { out[r] = row(r); });
  }
  return out;
}

}  // namespace

void require_fit_inputs(const linalg::MatrixView& x, std::span<const double> y) {
  require_trainable(x);
  require_targets(y.size(), x.n_rows);
}

// Labels are checked before the matrix, the reverse of the regression overload, so the order
// decides which error a caller sees when both are bad.
void require_fit_inputs(const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  require_trainable(x);
}

// The tree walk starts by reading node 0 without a check, so this test has to come before it. With
// no rows there is no walk, and neither the fit nor the column count matters.
void require_predictable(bool fitted, std::size_t n_fitted, const linalg::MatrixView& x) {
  if (x.n_rows == 0) return;
  if (!fitted) throw InputError(kNotFitted);
  require_feature_count(n_fitted, x.n_cols);
}

std::size_t least_regression_member_bytes(std::size_t n_features) {
  return sizeof(RegressionTree) + sizeof(RegressionNode) + n_features * sizeof(double);
}

std::size_t least_classification_member_bytes(std::size_t n_features) {
  // One class, and the leaf's distribution over it.
  return sizeof(ClassificationTree) + sizeof(ClassificationNode) + sizeof(std::int32_t) + sizeof(double) +
         n_features * sizeof(double);
}

// The division comes first so that the product in the memory test cannot overflow, and the zero
// test comes before the division. With per_stage 3, any n_estimators above a third of the largest
// size_t is refused without being multiplied.
void require_member_room(std::uint64_t n_estimators, std::size_t per_stage, std::size_t member_bytes) {
  const bool fits = per_stage == 0 || member_bytes == 0 ||
                    (n_estimators <= std::numeric_limits<std::size_t>::max() / per_stage &&
                     memory_can_hold(static_cast<std::size_t>(n_estimators) * per_stage, member_bytes));
  if (fits) return;
  const std::string trees = per_stage == 1 ? " trees" : " stages of " + std::to_string(per_stage) + " trees";
  throw InputError("n_estimators is too large: " + std::to_string(n_estimators) + trees + " do not fit in memory");
}

// Reads the first n labels, so there must be at least that many. Classes {3, 7, 9} and labels {9,
// 3} give codes {2, 0}.
std::vector<std::uint32_t> class_codes(std::span<const std::int32_t> classes, std::span<const std::int32_t> labels,
                                       std::size_t n) {
  std::vector<std::uint32_t> codes(n);
  for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<std::uint32_t>(linalg::class_index(classes, labels[i]));
  return codes;
}

// y must hold a target for each row of data. The length is not checked here, so a caller that
// brings its own binned data has to ensure it.
void fit_regression_tree(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                         std::vector<std::uint32_t>* leaf_of_row, std::uint64_t draw_seed) {
  require_row_count(data.n_rows);
  RegressionCriterion crit{data, y, tree.min_samples_leaf};
  grow_tree(tree.nodes, tree.feature_importances, data, limits_of(tree, draw_seed), crit, leaf_of_row);
}

void fit_classification_tree(ClassificationTree& tree, std::span<const std::int32_t> labels,
                             const BinnedTreeData& data, std::uint64_t draw_seed) {
  fit_gini<false>(tree, labels, data, {}, draw_seed);
}

// Weights are looked up by row number, so a short span is refused, while extra entries are
// ignored. The seed is fixed: for the same data, labels and tree settings, only the weights make
// one call differ from another.
void fit_weighted_tree(ClassificationTree& tree, std::span<const std::int32_t> labels, const BinnedTreeData& data,
                       std::span<const double> weights) {
  if (weights.size() < data.n_rows) throw InputError("fewer sample weights than rows");
  fit_gini<true>(tree, labels, data, weights, kTreeSeed);
}

// The tree must have nodes and the row must have the fit's columns; neither is checked on this
// path.
double regression_tree_predict_row(const RegressionTree& tree, const linalg::MatrixView& x, std::size_t row) {
  return tree.nodes[leaf_index(tree.nodes, x.row(row))].value;
}

std::int32_t classification_tree_predict_row(const ClassificationTree& tree, const linalg::MatrixView& x,
                                             std::size_t row) {
  return tree.nodes[leaf_index(tree.nodes, x.row(row))].label;
}

// begin must not exceed end, or the unsigned difference wraps to a huge reservation.
std::vector<double> tree_predict_rows(const RegressionTree& tree, const linalg::MatrixView& x, std::size_t begin,
                                      std::size_t end) {
  std::vector<double> out;
  out.reserve(end - begin);
  for (std::size_t r = begin; r < end; ++r) out.push_back(regression_tree_predict_row(tree, x, r));
  return out;
}

std::vector<std::int32_t> tree_classify_rows(const ClassificationTree& tree, const linalg::MatrixView& x,
                                             std::size_t begin, std::size_t end) {
  std::vector<std::int32_t> out;
  out.reserve(end - begin);
  for (std::size_t r = begin; r < end; ++r) out.push_back(classification_tree_predict_row(tree, x, r));
  return out;
}

std::vector<double> tree_regress_all(const RegressionTree& tree, const linalg::MatrixView& x) {
  return map_rows<double>(x.n_rows, [&](std::size_t r) { return regression_tree_predict_row(tree, x, r); });
}

std::vector<std::int32_t> tree_classify_all(const ClassificationTree& tree, const linalg::MatrixView& x) {
  return map_rows<std::int32_t>(x.n_rows, [&](std::size_t r) { return classification_tree_predict_row(tree, x, r); });
}

// A leaf with tally {3, 1} gives {0.75, 0.25}. If the tree kept no distributions, the result is
// empty.
std::vector<double> tree_predict_proba_row(const ClassificationTree& tree, const double* row) {
  const std::vector<double>& d = tree.nodes[leaf_index(tree.nodes, row)].distribution;
  double total = 0.0;
  for (double v : d) total += v;
  std::vector<double> out = d;
  if (total > 0.0)
    for (double& v : out) v /= total;
  return out;
}

std::vector<std::vector<double>> decision_tree_predict_proba(const ClassificationTree& tree,
                                                             const linalg::MatrixView& x) {
  std::vector<std::vector<double>> out;
  out.reserve(x.n_rows);
  for (std::size_t r = 0; r < x.n_rows; ++r) out.push_back(tree_predict_proba_row(tree, x.row(r)));
  return out;
}

// ---- entries ----

void decision_tree_regressor_fit(RegressionTree& tree, const linalg::MatrixView& x, std::span<const double> y) {
  // The checks and the binning do not touch the tree, so input refused here leaves an earlier fit
  // as it was.
  require_fit_inputs(x, y);
  const BinnedTreeData data = prepare_tree_data(x);
  fit_regression_tree(tree, y, data);
}

std::vector<double> decision_tree_regressor_predict(const RegressionTree& tree, const linalg::MatrixView& x) {
  // The length of feature_importances serves as the fitted column count, so it must keep one entry
  // per training column.
  require_predictable(!tree.nodes.empty(), tree.feature_importances.size(), x);
  return tree_regress_all(tree, x);
}

std::vector<double> decision_tree_regressor_predict_shim(const RegressionTree& tree, const linalg::MatrixView& x) {
  return decision_tree_regressor_predict(tree, x);
}

void decision_tree_classifier_fit(ClassificationTree& tree, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels) {
  require_fit_inputs(x, labels);
  // The binned copy is needed only during the fit and is released on return.
  const BinnedTreeData data = prepare_tree_data(x);
  fit_classification_tree(tree, labels, data);
}

std::vector<std::int32_t> decision_tree_classifier_predict(const ClassificationTree& tree,
                                                           const linalg::MatrixView& x) {
  require_predictable(!tree.nodes.empty(), tree.feature_importances.size(), x);
  return tree_classify_all(tree, x);
}

std::vector<std::int32_t> decision_tree_classifier_predict_shim(const ClassificationTree& tree,
                                                                const linalg::MatrixView& x) {
  return decision_tree_classifier_predict(tree, x);
}

std::vector<std::vector<double>> decision_tree_classifier_predict_proba(const ClassificationTree& tree,
                                                                        const linalg::MatrixView& x) {
  // Checked once for the whole matrix, since the row walks below do not check again.
  require_predictable(!tree.nodes.empty(), tree.feature_importances.size(), x);
  return decision_tree_predict_proba(tree, x);
}

}  // namespace zq::ml::tree
