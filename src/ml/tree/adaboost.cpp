/*
 * Fits and applies boosted ensembles for regression and classification. Both fits keep a weight
 * per row, summing to one, and renormalize it after each round that goes on, so a round's error is
 * a weighted share. The regressor trains each tree on a weighted resample and predicts a weighted
 * mean of the trees; the classifier gives the weights straight to an exact stump or a tree and
 * predicts by summed votes. A round that is too weak or already perfect ends the loop early.
 * Members and their weights are appended in pairs, because prediction reads both by the same
 * index.
 */
#include "ml/tree/adaboost.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/tree/binning.hpp"
#include "ml/tree/row_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zq::ml::tree {

namespace {

using detail::over_row_blocks;


// Largest entry, the later one on ties.
std::uint32_t later_argmax(std::span<const double> v) {
  // An empty input gives 0, so a caller indexing with the result needs at least one class. For {2,
  // 5, 5} the result is 2.
  std::size_t best = 0;
  for (std::size_t c = 0; c < v.size(); ++c)
    if (v[c] >= v[best]) best = c;
  return static_cast<std::uint32_t>(best);
}

// A value equal to the threshold goes left; a NaN fails the comparison and goes right.
std::int32_t stump_label(const DecisionStump& s, const double* row) {
  return row[s.feature] <= s.threshold ? s.left_label : s.right_label;
}

std::int32_t estimator_label(const AdaBoostEstimator& e, const double* row) {
  if (const auto* s = std::get_if<DecisionStump>(&e)) return stump_label(*s, row);
  const auto& tree = std::get<ClassificationTree>(e);
  return tree.nodes[leaf_index(tree.nodes, row)].label;
}

// Vote totals per row, rows x classes.
std::vector<double> vote_totals(const AdaBoostClassifierModel& model, const linalg::MatrixView& x) {
  const std::size_t k = model.classes.size();
  std::vector<double> votes(x.n_rows * k, 0.0);
  // A block writes only the k entries of its own rows, so no two blocks touch the same vote.
  over_row_blocks(x.n_rows, 64, [&](std::size_t b, std::size_t e) {
    for (std::size_t r = b; r < e; ++r) {
      const double* row = x.row(r);
      for (std::size_t m = 0; m < model.estimators.size(); ++m) {
        const std::ptrdiff_t code = linalg::class_index(model.classes, estimator_label(model.estimators[m], row));
        // A negative code means the label is not among the classes; skipping it keeps the cast
        // below from producing a huge index.
        if (code >= 0) votes[r * k + static_cast<std::size_t>(code)] += model.alphas[m];
      }
    }
  });
  return votes;
}

}  // namespace

// ---- regressor ----

void fit_adaboost_regressor(AdaBoostRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  // Both checks come before the first write to the model.
  require_fit_inputs(x, y);
  require_member_room(model.n_estimators, 1, least_regression_member_bytes(x.n_cols) + sizeof(double));
  const std::size_t n = x.n_rows;
  model.trees.clear();
  model.estimator_weights.clear();
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += y[i];
  model.target_mean = sum / static_cast<double>(n);
  // An error within the rounding of the targets' own size is no error.
  double largest_target = 0.0;
  for (std::size_t i = 0; i < n; ++i) largest_target = std::max(largest_target, std::abs(y[i]));
  // Four double epsilons scaled by the largest target: for targets up to 1000 the limit is about
  // 8.9e-13. Without it, rounding noise would be divided by itself below and count as losses of up
  // to 1.
  const double perfect = 4.0 * 2.220446049250313e-16 * largest_target;
  std::vector<double> w(n, 1.0 / static_cast<double>(n)), drawn_y(n);
  std::uint64_t state = kResampleSeed;
  // Binned once, as the features do not change between rounds; a round only gathers its drawn rows
  // from here.
  const BinnedTreeData data = prepare_tree_data(x);
  for (std::size_t it = 0; it < model.n_estimators; ++it) {
    sys::check_interrupt();
    const std::vector<std::uint64_t> rows = linalg::adaboost_weighted_resample(n, w, state);
    // A row can be drawn more than once. drawn_y has to follow the same order as the rows gathered
    // next, or targets and features would no longer match.
    for (std::size_t j = 0; j < n; ++j) drawn_y[j] = y[rows[j]];
    const BinnedTreeData drawn = gather_rows<std::uint64_t>(data, rows);
    RegressionTree tree;
    tree.max_depth = model.max_depth;
    tree.min_samples_split = 2;
    tree.min_samples_leaf = 1;
    fit_regression_tree(tree, drawn_y, drawn);
    // Predicts all training rows, not just the drawn ones, because the weights of rows the draw
    // missed are updated too.
    const std::vector<double> pred = tree_regress_all(tree, x);
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = std::abs(y[i] - pred[i]);
      if (d > largest) largest = d;
    }
    // Uses a fixed weight of 1, since an error of zero would make log(1 / beta) infinite. Trees
    // from earlier rounds stay in the ensemble.
    if (largest <= perfect) {  // the tree reproduces every target
      model.trees.push_back(std::move(tree));
      model.estimator_weights.push_back(1.0);
      break;
    }
    std::vector<double> loss(n);
    double err = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      loss[i] = std::abs(y[i] - pred[i]) / largest;
      err += loss[i] * w[i];
    }
    // From 0.5 on, beta would be at least 1 and the tree's weight zero or negative. The tree is
    // dropped; if it was the first, prediction falls back to target_mean.
    if (err >= 0.5) break;
    const double beta = err / (1.0 - err);
    // Well predicted rows shrink most. With err 0.2, beta is 0.25: at learning rate 1 a row with
    // loss 0 keeps a quarter of its weight, one with loss 0.5 keeps half, and the worst row, with
    // loss 1, keeps all of it before the rescaling.
    for (std::size_t i = 0; i < n; ++i) w[i] *= std::pow(beta, (1.0 - loss[i]) * model.learning_rate);
    double s = 0.0;
    for (double v : w) s += v;
    for (double& v : w) v /= s;
    model.trees.push_back(std::move(tree));
    // The learning rate acts only on the row weights here, whereas the classifier also scales its
    // votes by it. For beta 0.25 the weight is log 4, about 1.386.
    model.estimator_weights.push_back(std::log(1.0 / beta));
  }
  model.n_features = x.n_cols;
  model.fitted = true;
}

std::vector<double> predict_adaboost_regressor(const AdaBoostRegressorModel& model, const linalg::MatrixView& x) {
  // An unfitted model answers zeros, before the column check.
  if (!model.fitted) return std::vector<double>(x.n_rows, 0.0);
  require_predictable(true, model.n_features, x);
  // A model that kept no tree answers the mean of its training targets.
  if (model.trees.empty()) return std::vector<double>(x.n_rows, model.target_mean);
  double total = 0.0;
  for (double v : model.estimator_weights) total += v;
  // Makes the sum a weighted mean: weights 1 and 3 with predictions 10 and 20 give 70 / 4 = 17.5.
  const double inv = 1.0 / total;
  std::vector<double> out(x.n_rows, 0.0);
  over_row_blocks(x.n_rows, 64, [&](std::size_t b, std::size_t e) {
    // Trees form the outer loop, so one tree's nodes serve the whole block before the next tree is
    // read. Each row still adds the trees in the same order, whatever its block.
    for (std::size_t t = 0; t < model.trees.size(); ++t)
      for (std::size_t r = b; r < e; ++r)
        out[r] += model.estimator_weights[t] * regression_tree_predict_row(model.trees[t], x, r);
    for (std::size_t r = b; r < e; ++r) out[r] *= inv;
  });
  return out;
}

// ---- classifier ----

namespace {

struct StumpSearch {
  // A gain of -1 with an infinite threshold marks that no cut was found; as a stump it sends every
  // finite value left, to class code 0.
  double gain;
  double threshold;
  std::uint32_t left_code, right_code;
};

// One feature's exact stump: rows in ascending order of the feature's value
// (`values` holds those values in the same order), moved group by group of
// equal values from right to left.
StumpSearch search_stump_feature(std::span<const std::uint32_t> sorted, std::span<const double> values,
                                 std::span<const std::uint32_t> codes, std::span<const double> weights,
                                 std::span<const double> class_weights, double total, double root_impurity) {
  const std::size_t k = class_weights.size();
  // All weight starts on the right and moves left, so each cut updates the class sums instead of
  // recounting them.
  std::vector<double> left(k, 0.0), right(class_weights.begin(), class_weights.end());
  StumpSearch best{-1.0, std::numeric_limits<double>::infinity(), 0, 0};
  double wl = 0.0;
  const std::size_t n = sorted.size();
  std::size_t i = 0;
  while (i < n) {
    const double v = values[i];
    // Equal values move together because no threshold can separate them.
    while (i < n && values[i] == v) {
      const std::uint32_t r = sorted[i];
      left[codes[r]] += weights[r];
      right[codes[r]] -= weights[r];
      wl += weights[r];
      ++i;
    }
    if (i == n) break;  // no split above the largest value
    // Both sides need some weight, as the impurities divide by wl and total - wl. Skipping only
    // passes over this cut; the moved weight stays on the left.
    if (!(wl >= 1e-15 && total - wl >= 1e-15)) continue;
    const double next = values[i];
    double gl = 1.0, gr = 1.0;
    for (std::size_t c = 0; c < k; ++c) {
      gl -= (left[c] / wl) * (left[c] / wl);
      gr -= (right[c] / (total - wl)) * (right[c] / (total - wl));
    }
    // Gini impurity of the root minus the weighted impurities of the sides. For values 1, 2, 3, 4
    // with codes 0, 0, 1, 1 and equal weights the root is 0.5: the cut after 1 gains about 0.167,
    // the cut after 2 the full 0.5.
    const double gain = root_impurity - (wl / total) * gl - ((total - wl) / total) * gr;
    // The strict comparison keeps the lowest cut among equal gains. A gain of 0 still beats the
    // initial -1.
    if (gain > best.gain) {
      best.gain = gain;
      best.threshold = threshold_between(v, next);
      best.left_code = k <= 1 ? 0 : later_argmax(left);
      best.right_code = k <= 1 ? 0 : later_argmax(right);
    }
  }
  return best;
}

}  // namespace

void fit_adaboost_classifier(AdaBoostClassifierModel& model, const linalg::MatrixView& x,
                             std::span<const std::int32_t> labels) {
  require_fit_inputs(x, labels);
  require_member_room(model.n_estimators, 1, sizeof(AdaBoostEstimator) + sizeof(double));
  const bool stumps = model.max_depth == 1;
  if (stumps && x.n_cols == 0) throw InputError("X has no columns: a decision stump needs at least one feature");
  const std::size_t n = x.n_rows;
  model.classes = linalg::unique_sorted_labels(labels);
  model.estimators.clear();
  model.alphas.clear();
  const std::size_t k = model.classes.size();
  const std::vector<std::uint32_t> codes = class_codes(model.classes, labels, n);
  std::vector<double> w(n, 1.0 / static_cast<double>(n));
  // The error of uniform guessing over k classes: 0.5 for two, 0.75 for four. With a single class
  // it is 0, so the first round stops at err >= u before lk, then minus infinity, is used.
  const double u = 1.0 - 1.0 / static_cast<double>(k);
  const double lk = std::log(static_cast<double>(k) - 1.0);

  std::vector<std::vector<std::uint32_t>> sorted;
  std::vector<std::vector<double>> sorted_values;
  BinnedTreeData data;
  if (stumps) {
    sorted.resize(x.n_cols);
    sorted_values.resize(x.n_cols);
    // The order depends only on the features, so one sort serves all rounds. Each index fills only
    // its own column's vectors, and the stable sort leaves equal values in row order.
    linalg::for_each_index(x.n_cols, [&](std::size_t f) {
      sorted[f].resize(n);
      std::iota(sorted[f].begin(), sorted[f].end(), 0u);
      std::stable_sort(sorted[f].begin(), sorted[f].end(),
                       [&](std::uint32_t a, std::uint32_t b) { return x.at(a, f) < x.at(b, f); });
      sorted_values[f].resize(n);
      for (std::size_t i = 0; i < n; ++i) sorted_values[f][i] = x.at(sorted[f][i], f);
    });
  } else {
    data = prepare_tree_data(x);
  }

  std::vector<std::int32_t> pred(n);
  for (std::size_t it = 0; it < model.n_estimators; ++it) {
    sys::check_interrupt();
    AdaBoostEstimator est;
    if (stumps) {
      std::vector<double> cw(k, 0.0);
      double total = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        cw[codes[i]] += w[i];
        total += w[i];
      }
      const double g0 = (total > 0.0 && k > 0) ? [&] {
        double s = 0.0;
        for (double c : cw) s += (c / total) * (c / total);
        return 1.0 - s;
      }()
                                               : 0.0;
      // Each feature writes its own slot, and the slots are then compared in order, so a tie goes
      // to the lowest feature however the searches were scheduled.
      std::vector<StumpSearch> found(x.n_cols);
      linalg::for_each_index(x.n_cols, [&](std::size_t f) {
        found[f] = search_stump_feature(sorted[f], sorted_values[f], codes, w, cw, total, g0);
      });
      // If no feature offers a cut, as when every column is constant, these values stand and the
      // stump gives the first class to all finite values.
      StumpSearch best{-1.0, std::numeric_limits<double>::infinity(), 0, 0};
      std::size_t best_f = 0;
      for (std::size_t f = 0; f < found.size(); ++f)
        if (found[f].gain > best.gain) {
          best = found[f];
          best_f = f;
        }
      const DecisionStump stump{best_f, best.threshold, model.classes[best.left_code], model.classes[best.right_code]};
      for (std::size_t i = 0; i < n; ++i) pred[i] = stump_label(stump, x.row(i));
      est = stump;
    } else {
      ClassificationTree tree;
      tree.max_depth = model.max_depth;
      tree.min_samples_split = 2;
      tree.min_samples_leaf = 1;
      fit_weighted_tree(tree, labels.first(n), data, w);
      pred = tree_classify_all(tree, x);
      est = std::move(tree);
    }
    double err = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      if (pred[i] != labels[i]) err += w[i];
    // A member no better than guessing is dropped, and the loop ends.
    if (err >= u) break;
    // The log ratio below grows without bound as err nears 0, so kPerfectRoundTerm takes its
    // place.
    if (err <= 1e-15) {
      model.alphas.push_back((lk + kPerfectRoundTerm) * model.learning_rate);
      model.estimators.push_back(std::move(est));
      break;
    }
    // Two classes with err 0.2 at learning rate 1 give log 4, a boost of 4: the wrong rows go from
    // 0.2 to 0.8, level with the right ones. With four classes log 3 is added and the boost is 12.
    const double alpha = (std::log((1.0 - err) / err) + lk) * model.learning_rate;
    // As err is below u the bracket is positive, so in exact arithmetic only a learning rate of
    // zero or less leads here.
    if (alpha <= 0.0) break;
    const double boost = std::exp(alpha);
    for (std::size_t i = 0; i < n; ++i)
      if (pred[i] != labels[i]) w[i] *= boost;
    double s = 0.0;
    for (double v : w) s += v;
    if (s <= 0.0) break;
    const double inv = 1.0 / s;
    for (double& v : w) v *= inv;
    model.alphas.push_back(alpha);
    model.estimators.push_back(std::move(est));
  }
  model.n_features = x.n_cols;
}

std::vector<std::int32_t> predict_adaboost_classifier(const AdaBoostClassifierModel& model,
                                                      const linalg::MatrixView& x) {
  require_predictable(!model.classes.empty(), model.n_features, x);
  const std::size_t k = model.classes.size();
  // Without estimators all votes are 0, and the tie goes to the last class in sorted order.
  const std::vector<double> votes = vote_totals(model, x);
  std::vector<std::int32_t> out(x.n_rows);
  for (std::size_t r = 0; r < x.n_rows; ++r)
    out[r] = model.classes[later_argmax(std::span<const double>(votes.data() + r * k, k))];
  return out;
}

std::vector<double> adaboost_classifier_predict_proba(const AdaBoostClassifierModel& model,
                                                      const linalg::MatrixView& x) {
  const std::size_t k = model.classes.size();
  // A model without classes gives an empty result instead of reaching the check below.
  if (k == 0) return {};
  require_predictable(true, model.n_features, x);
  std::vector<double> p = vote_totals(model, x);
  detail::softmax_rows(p, k);
  return p;
}

// The four shims forward their arguments unchanged, so a change to the functions above reaches
// their callers too.
void adaboost_regressor_fit_shim(AdaBoostRegressorModel& model, const linalg::MatrixView& x,
                                 std::span<const double> y) {
  fit_adaboost_regressor(model, x, y);
}
std::vector<double> adaboost_regressor_predict_shim(const AdaBoostRegressorModel& model, const linalg::MatrixView& x) {
  return predict_adaboost_regressor(model, x);
}
void adaboost_classifier_fit_shim(AdaBoostClassifierModel& model, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels) {
  fit_adaboost_classifier(model, x, labels);
}
std::vector<std::int32_t> adaboost_classifier_predict_shim(const AdaBoostClassifierModel& model,
                                                           const linalg::MatrixView& x) {
  return predict_adaboost_classifier(model, x);
}

}  // namespace zq::ml::tree
