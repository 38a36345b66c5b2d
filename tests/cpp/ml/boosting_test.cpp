// The boosting stages' fast paths against the plain ones they replace: the
// histogram-kept tree builder against the direct builder, and the laid-out
// prediction against the node walk.
#include "fixtures.hpp"
#include "ml/tree/binning.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/flat_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/histogram_tree.hpp"
#include "ml/tree/row_blocks.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace zq::ml;
using namespace zq::ml::tree;
using namespace zq::ml::fixtures;

namespace {

// A smooth target with interactions over continuous features: no ties.
Regression wavy(std::size_t n, std::size_t p, std::uint64_t seed) {
  // Needs p of at least 3, since x[2] is read. With p = 3 the interaction term becomes the square
  // of x[2].
  Regression r{uniform(n * p, seed), std::vector<double>(n), n, p};
  // The noise uses another seed than the features, so it is not a copy of their first values.
  const auto e = uniform(n, seed + 5);
  for (std::size_t i = 0; i < n; ++i) {
    const double* x = r.x.data() + i * p;
    r.y[i] = std::sin(3.0 * x[0]) + x[1] * x[1] + 0.5 * x[2] * x[p - 1] + 0.2 * e[i];
  }
  return r;
}

// Leaves and importances within `tol` (0: identical).
void expect_same_tree(const RegressionTree& a, const RegressionTree& b, double tol = 1e-9) {
  // A failed ASSERT returns from this helper, which keeps the loop below from indexing past the
  // end of b.nodes.
  ASSERT_EQ(a.nodes.size(), b.nodes.size());
  for (std::size_t k = 0; k < a.nodes.size(); ++k) {
    const RegressionNode &x = a.nodes[k], &y = b.nodes[k];
    ASSERT_EQ(x.leaf, y.leaf) << "node " << k;
    EXPECT_EQ(x.n_samples, y.n_samples) << "node " << k;
    EXPECT_NEAR(x.value, y.value, tol) << "node " << k;
    // Split fields are compared only on inner nodes; on leaves they carry no decision.
    if (!x.leaf) {
      EXPECT_EQ(x.feature, y.feature) << "node " << k;
      EXPECT_EQ(x.threshold, y.threshold) << "node " << k;
      EXPECT_EQ(x.left, y.left) << "node " << k;
      EXPECT_EQ(x.right, y.right) << "node " << k;
    }
  }
  ASSERT_EQ(a.feature_importances.size(), b.feature_importances.size());
  for (std::size_t f = 0; f < a.feature_importances.size(); ++f)
    EXPECT_NEAR(a.feature_importances[f], b.feature_importances[f], tol);
}

struct TreeCase {
  const char* name;
  std::size_t n, p, max_depth, min_samples_split, min_samples_leaf;
  std::optional<std::size_t> max_features;
};

}  // namespace

// Both builders get equal limits and targets, then have to agree on the nodes, the importances and
// the leaf of each training row. The sizes vary the amount of work and the depth, so that
// different stop rules decide where growth ends.
TEST(HistogramTree, GrowsTheTreeOfTheDirectBuilder) {
  const TreeCase cases[] = {
      {"boosting stage", 20000, 6, 3, 2, 1, std::nullopt},  // large enough for the pool
      {"histograms over row blocks", 70000, 5, 4, 2, 1, std::nullopt},
      {"children over row blocks", 240000, 3, 3, 2, 1, std::nullopt},
      {"deep with leaf limits", 10000, 5, 9, 10, 4, std::nullopt},
      {"drawn candidates", 8000, 7, 6, 2, 1, 3},
      {"split limit stops children", 2000, 4, 5, 600, 1, std::nullopt},
      {"deep to small leaves", 3000, 3, 20, 2, 20, std::nullopt},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Regression r = wavy(c.n, c.p, c.n + c.p);
    const BinnedTreeData data = prepare_tree_data(r.view());
    RegressionTree direct, kept;
    for (RegressionTree* t : {&direct, &kept}) {
      t->max_depth = c.max_depth;
      t->min_samples_split = c.min_samples_split;
      t->min_samples_leaf = c.min_samples_leaf;
      t->max_features = c.max_features;
    }
    // The direct builder reports a leaf per row, the histogram builder reports rows per leaf. The
    // loop below inverts the second form so that the two can be compared.
    std::vector<std::uint32_t> leaves_direct, leaves_kept(c.n, 0);
    TreeLeafRows where;
    fit_regression_tree(direct, r.y, data, &leaves_direct);
    fit_regression_tree_histograms(kept, r.y, data, &where);
    expect_same_tree(kept, direct);
    // End of the slices seen so far: each slice must begin here, and after the last one it must
    // equal the row count, so there is neither gap nor overlap.
    std::size_t covered = 0;
    for (const LeafSlice& leaf : where.leaves) {
      EXPECT_TRUE(kept.nodes[leaf.node].leaf);
      EXPECT_EQ(leaf.begin, covered);  // slices in order, back to back
      EXPECT_TRUE(std::is_sorted(where.rows.begin() + leaf.begin, where.rows.begin() + leaf.end));
      covered = leaf.end;
      for (std::size_t i = leaf.begin; i < leaf.end; ++i) leaves_kept[where.rows[i]] = leaf.node;
    }
    EXPECT_EQ(covered, c.n);
    EXPECT_EQ(leaves_kept, leaves_direct);
    // The copy carries the growth limits over to the refit.
    RegressionTree serial = kept;
    {
      // The limit to one thread lasts as long as this object, hence the inner block.
      tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
      fit_regression_tree_histograms(serial, r.y, data);
    }
    expect_same_tree(serial, kept, 0.0);  // the split of work changes nothing
  }
}

// Two trees grown together are each the tree grown alone, to the bit, with
// the same leaf rows: while they split alike (mirrored targets), where they
// part at once (unrelated targets) and where one stops early (a constant
// target).
TEST(HistogramTree, TreesGrownTogetherAreTheTreesGrownAlone) {
  struct Case {
    const char* name;
    std::size_t n, depth, min_leaf;
    int second;  // 0 mirrored, 1 unrelated, 2 constant, 3 mirrored with a twist
  } cases[] = {{"alike over row blocks", 70000, 4, 1, 0},
               {"parting at the root", 70000, 4, 1, 1},
               {"parting deep down", 30000, 8, 5, 3},
               {"one stops at the root", 20000, 3, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Regression r = wavy(c.n, 5, c.n + 3);
    const BinnedTreeData data = prepare_tree_data(r.view());
    // Negating the targets flips the sign of the sums but not of their squares, so a mirrored
    // target finds the same splits with negated leaf values. The twist adds a small term in x[4]
    // that tips some later splits. A constant has nothing to gain from any split and stays a root.
    std::vector<double> other(c.n);
    const auto noise = uniform(c.n, 77);
    for (std::size_t i = 0; i < c.n; ++i) {
      const double* x = r.x.data() + i * 5;
      const double twist = 0.4 * std::cos(9.0 * x[4]) * noise[i];
      other[i] = c.second == 0   ? -r.y[i]
                 : c.second == 1 ? std::cos(4.0 * x[3]) + x[4] + 0.3 * noise[i]
                 : c.second == 2 ? 1.5
                                 : twist - r.y[i];
    }
    auto stage = [&] {
      RegressionTree t;
      t.max_depth = c.depth;
      t.min_samples_leaf = c.min_leaf;
      return t;
    };
    RegressionTree a = stage(), b = stage(), alone_a = stage(), alone_b = stage();
    TreeLeafRows rows_a, rows_b, own_a, own_b;
    // Grows both trees in one call; the separate fits below give the trees, row orders and targets
    // it has to reproduce.
    fit_regression_tree_pair_histograms(a, b, r.y, other, data, rows_a, rows_b);
    fit_regression_tree_histograms(alone_a, r.y, data, &own_a);
    fit_regression_tree_histograms(alone_b, other, data, &own_b);
    // Tolerance 0: sharing the work must not alter even the rounding of a leaf value.
    expect_same_tree(a, alone_a, 0.0);
    expect_same_tree(b, alone_b, 0.0);
    EXPECT_EQ(rows_a.rows, own_a.rows);
    EXPECT_EQ(rows_b.rows, own_b.rows);
    EXPECT_EQ(rows_a.targets, own_a.targets);
    EXPECT_EQ(rows_b.targets, own_b.targets);
    // Sizes are checked first because the loop indexes both lists.
    ASSERT_EQ(rows_b.leaves.size(), own_b.leaves.size());
    for (std::size_t j = 0; j < own_b.leaves.size(); ++j) {
      EXPECT_EQ(rows_b.leaves[j].node, own_b.leaves[j].node);
      EXPECT_EQ(rows_b.leaves[j].begin, own_b.leaves[j].begin);
    }
    // Guards the case itself: if both roots chose the same feature, the parting at the root would
    // not be exercised.
    if (c.second == 1) EXPECT_NE(a.nodes[0].feature, b.nodes[0].feature);  // they did part
  }
}

// Three ways to end with a single root: no variation to explain, no depth allowed, and a NaN that
// spoils the sums. The importances must still have one zero per feature instead of being empty.
TEST(HistogramTree, StopRulesAndUnsplittableTargets) {
  const Regression r = wavy(500, 3, 11);
  const BinnedTreeData data = prepare_tree_data(r.view());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> with_nan = r.y;
  with_nan[17] = nan;
  struct Case {
    const char* name;
    std::vector<double> y;
    std::size_t max_depth;
  } cases[] = {{"constant targets", std::vector<double>(500, 2.5), 5},
               {"depth zero", r.y, 0},
               {"a NaN target", with_nan, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegressionTree direct, kept;
    direct.max_depth = kept.max_depth = c.max_depth;
    fit_regression_tree(direct, c.y, data);
    fit_regression_tree_histograms(kept, c.y, data);
    ASSERT_EQ(kept.nodes.size(), 1u);
    EXPECT_EQ(direct.nodes.size(), 1u);
    // NaN is not equal or near to itself, so it needs a test of its own; the direct builder's root
    // decides which check applies.
    if (std::isnan(direct.nodes[0].value)) {
      EXPECT_TRUE(std::isnan(kept.nodes[0].value));
    } else {
      EXPECT_NEAR(kept.nodes[0].value, direct.nodes[0].value, 1e-12);
    }
    EXPECT_EQ(kept.feature_importances, std::vector<double>(3, 0.0));
  }
}

TEST(FlatTree, PredictsWhatTheNodeWalkPredicts) {
  const Regression r = wavy(3000, 4, 3);
  // Rows beyond the training ones: NaN, values on the thresholds, infinities.
  std::vector<double> rows = r.x;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Adds four rows, each holding one special value in all four features, so whichever feature a
  // node tests meets it.
  for (double v : {nan, inf, -inf, 0.0}) rows.insert(rows.end(), {v, v, v, v});
  for (std::size_t depth : {0u, 1u, 3u, 7u, 14u}) {  // 14 walks the nodes
    SCOPED_TRACE(depth);
    GradientBoostingRegressorModel m;
    m.n_estimators = 6;
    m.max_depth = depth;
    m.min_samples_leaf = 40;  // uneven trees: leaves above the bottom
    fit_gb_regressor(m, r.view(), r.y);
    // One extra row per inner node, with that node's threshold in every feature, so the comparison
    // at equality is reached whichever feature the node uses. The rows accumulate, so deeper
    // models are also tried on the thresholds of shallower ones.
    for (const RegressionTree& t : m.stages)
      for (const RegressionNode& node : t.nodes)
        if (!node.leaf) rows.insert(rows.end(), {node.threshold, node.threshold, node.threshold, node.threshold});
    // Built after the inserts, since growing the vector may move its storage and leave an earlier
    // view dangling.
    const linalg::MatrixView x{rows.data(), rows.size() / 4, 4};
    // Starts at the initial prediction and adds the stages in order, scaling each one before
    // adding it. The fast path is compared exactly, so another order of additions could differ in
    // the last bit.
    std::vector<double> walked(x.n_rows, m.init_prediction);
    for (const RegressionTree& t : m.stages)
      for (std::size_t i = 0; i < x.n_rows; ++i) walked[i] += regression_tree_predict_row(t, x, i) * m.learning_rate;
    const std::vector<double> fast = gradient_boosting_regressor_predict(m, x);
    ASSERT_EQ(fast.size(), walked.size());
    for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], walked[i]) << "row " << i;
    // Only trees beyond kFlatMaxDepth keep the deep form, which ties the depths tried here to the
    // path taken.
    for (const RegressionTree& t : m.stages) EXPECT_EQ(flatten_tree(t).deep != nullptr, depth > kFlatMaxDepth);
  }
}

TEST(FlatTree, ClassifierScoresMatchTheNodeWalk) {
  auto c = blobs(2000, 3, 3);
  GradientBoostingClassifierModel m;
  m.n_estimators = 5;
  fit_gb_classifier(m, c.view(), c.labels);
  const std::vector<double> fast = gradient_boosting_classifier_scores(m, c.view());
  for (std::size_t i = 0; i < c.n; ++i)
    for (std::size_t k = 0; k < 3; ++k) {
      // Classes have separate lists of stages, while the scores lie row by row with three classes
      // side by side.
      double s = m.init_scores[k];
      for (const RegressionTree& t : m.stages[k]) s += regression_tree_predict_row(t, c.view(), i) * m.learning_rate;
      ASSERT_EQ(fast[i * 3 + k], s) << i << " " << k;
    }
}

// Big enough that histograms are summed over several row blocks and the
// partitions, sums and stage passes go to the pool; two and three classes
// (the latter frees each class's room between stages).
TEST(GradientBoosting, OneAndManyThreadsFitTheSameStages) {
  const Regression r = wavy(70000, 4, 9);
  std::vector<std::int32_t> two(r.n), three(r.n);
  // The three-class labels are -1, 4 and 7, so a label cannot double as a class index.
  for (std::size_t i = 0; i < r.n; ++i) {
    two[i] = r.y[i] > 0.5 ? 1 : 0;
    three[i] = r.y[i] > 0.8 ? 7 : (r.y[i] > 0.3 ? 4 : -1);
  }
  auto fit_all = [&] {
    GradientBoostingRegressorModel reg;
    reg.n_estimators = 4;
    fit_gb_regressor(reg, r.view(), r.y);
    std::vector<GradientBoostingClassifierModel> cls(2);
    for (GradientBoostingClassifierModel& m : cls) m.n_estimators = 3;
    fit_gb_classifier(cls[0], r.view(), two);
    fit_gb_classifier(cls[1], r.view(), three);
    return std::make_pair(reg, cls);
  };
  const auto many = fit_all();
  // Optional because the fit must run inside the thread limit but be read after it ends; decltype
  // only takes the type and fits nothing.
  std::optional<decltype(fit_all())> one;
  {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    one = fit_all();
  }
  ASSERT_EQ(one->first.stages.size(), many.first.stages.size());
  // Compared with tolerance 0: sums split over threads have to be combined in the same order for
  // any thread count.
  for (std::size_t s = 0; s < many.first.stages.size(); ++s) expect_same_tree(one->first.stages[s], many.first.stages[s], 0.0);
  for (std::size_t m = 0; m < many.second.size(); ++m) {
    ASSERT_EQ(one->second[m].stages.size(), many.second[m].stages.size());
    // Stages are indexed by class first, then by boosting round.
    for (std::size_t c = 0; c < many.second[m].stages.size(); ++c)
      for (std::size_t s = 0; s < many.second[m].stages[c].size(); ++s) {
        SCOPED_TRACE(testing::Message() << "model " << m << " class " << c << " stage " << s);
        expect_same_tree(one->second[m].stages[c][s], many.second[m].stages[c][s], 0.0);
      }
  }
}

// Enough rows that each stage walks the training rows on their bin codes
// (in row order) instead of through the leaf lists: the stages must be the
// ones grown from scores updated by the raw-value walk of each tree.
TEST(GradientBoosting, StagesOnManyRowsFollowTheRawWalk) {
  const Regression r = wavy(270000, 3, 5);
  // The bins depend on the features alone, so one preparation serves every stage and both models.
  const BinnedTreeData data = prepare_tree_data(r.view());
  GradientBoostingRegressorModel reg;
  reg.n_estimators = 3;
  fit_gb_regressor(reg, r.view(), r.y);
  // Running scores of the reference. Each stage's residuals come from the scores left by the one
  // before, so a wrong update shows up as a different tree in the next stage.
  std::vector<double> f(r.n, reg.init_prediction), res(r.n);
  for (std::size_t s = 0; s < reg.n_estimators; ++s) {
    SCOPED_TRACE(testing::Message() << "regressor stage " << s);
    for (std::size_t i = 0; i < r.n; ++i) res[i] = r.y[i] - f[i];
    RegressionTree t;
    t.max_depth = reg.max_depth;
    fit_regression_tree_histograms(t, res, data);
    // Exact, because residuals, bins and builder are the same and only the way of updating the
    // scores differs.
    expect_same_tree(reg.stages[s], t, 0.0);
    const std::vector<double> pred = tree_predict_rows(t, r.view(), 0, r.n);
    for (std::size_t i = 0; i < r.n; ++i) f[i] += reg.learning_rate * pred[i];
  }

  std::vector<std::int32_t> labels(r.n);
  for (std::size_t i = 0; i < r.n; ++i) labels[i] = r.y[i] > 0.5 ? 1 : 0;
  GradientBoostingClassifierModel cls;
  cls.n_estimators = 3;
  fit_gb_classifier(cls, r.view(), labels);
  std::vector<double> scores[2];
  for (std::size_t c = 0; c < 2; ++c) scores[c].assign(r.n, cls.init_scores[c]);
  for (std::size_t s = 0; s < cls.n_estimators; ++s) {
    // Probabilities are taken once per stage, before either class is updated. Computing them
    // inside the class loop would let the second class see scores already moved by the first.
    std::vector<double> p[2] = {std::vector<double>(r.n), std::vector<double>(r.n)};
    for (std::size_t i = 0; i < r.n; ++i) {
      double row[2] = {scores[0][i], scores[1][i]};
      detail::softmax_rows(row, 1, 2);
      p[0][i] = row[0];
      p[1][i] = row[1];
    }
    for (std::size_t c = 0; c < 2; ++c) {
      SCOPED_TRACE(testing::Message() << "classifier stage " << s << " class " << c);
      std::vector<double> g(r.n);
      // Comparing with the class index works because the labels here are 0 and 1.
      for (std::size_t i = 0; i < r.n; ++i) g[i] = (labels[i] == static_cast<std::int32_t>(c) ? 1.0 : 0.0) - p[c][i];
      RegressionTree t;
      t.max_depth = cls.max_depth;
      fit_regression_tree_histograms(t, g, data);
      // Numerator and denominator of each leaf's Newton step, gathered by walking the raw rows to
      // their leaves.
      std::vector<double> sn(t.nodes.size(), 0.0), sd(t.nodes.size(), 0.0);
      for (std::size_t i = 0; i < r.n; ++i) {
        const std::size_t leaf = leaf_index(t.nodes, r.view().row(i));
        sn[leaf] += g[i];
        // p(1 - p) vanishes as p nears 0 or 1; the floor keeps the denominator of a leaf of such
        // rows positive.
        sd[leaf] += std::max(p[c][i] * (1.0 - p[c][i]), 1e-7);
      }
      // Replaces the mean gradient by sum / sum. Three rows at p = 0.5, two of them in the class,
      // give 0.5 / 0.75 = 0.667. As every row adds at least 1e-7, the guard only passes over
      // leaves that no row reached.
      for (std::size_t j = 0; j < t.nodes.size(); ++j)
        if (t.nodes[j].leaf && sd[j] > 1e-10) t.nodes[j].value = sn[j] / sd[j];
      // Uses the default tolerance, since these leaf sums may be added in another order than in
      // the fit.
      expect_same_tree(cls.stages[c][s], t);
      // The fitted tree's own leaves carry on, so the check of the next
      // stage does not inherit the last bits of these sums.
      for (std::size_t i = 0; i < r.n; ++i)
        scores[c][i] += cls.learning_rate * regression_tree_predict_row(cls.stages[c][s], r.view(), i);
    }
  }
}

// The stage loops written the plain way: direct builder, node walks over the
// raw rows, per-row passes.
TEST(GradientBoosting, StagesMatchAPlainReference) {
  const Regression r = wavy(6000, 4, 21);
  const BinnedTreeData data = prepare_tree_data(r.view());
  auto plain_tree = [](std::size_t depth) {
    RegressionTree t;
    t.max_depth = depth;
    return t;
  };

  // Depth 4 walks the training rows on the codes, against the direct
  // builder; depth 12 (too deep to lay out) updates them through the
  // builder's leaf lists, against the histogram builder itself (deep trees
  // reach nodes of a few rows, where the two builders may break near-ties
  // apart).
  for (std::size_t depth : {4u, 12u}) {
    // Settings not assigned here stay at the model's defaults, and plain_tree likewise sets only
    // the depth, so the two have to agree on the remaining defaults.
    GradientBoostingRegressorModel reg;
    reg.n_estimators = 12;
    reg.max_depth = depth;
    fit_gb_regressor(reg, r.view(), r.y);
    std::vector<double> f(r.n, reg.init_prediction), res(r.n);
    for (std::size_t s = 0; s < reg.n_estimators; ++s) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " stage " << s);
      for (std::size_t i = 0; i < r.n; ++i) res[i] = r.y[i] - f[i];
      RegressionTree t = plain_tree(depth);
      // Exact where both sides use the histogram builder, within the tolerance where the direct
      // builder stands in for it.
      if (depth > kFlatMaxDepth) {
        fit_regression_tree_histograms(t, res, data);
        expect_same_tree(reg.stages[s], t, 0.0);
      } else {
        fit_regression_tree(t, res, data);
        expect_same_tree(reg.stages[s], t);
      }
      // The scores move by the reference tree, not the fitted one, so the two runs stay
      // independent and small rounding differences carry from stage to stage.
      const std::vector<double> pred = tree_predict_rows(t, r.view(), 0, r.n);
      for (std::size_t i = 0; i < r.n; ++i) f[i] += reg.learning_rate * pred[i];
    }
  }

  std::vector<std::int32_t> labels(r.n);
  // Labels 0, 1 and 2 coincide with the class indices, which the gradient below relies on.
  for (std::size_t i = 0; i < r.n; ++i) labels[i] = r.y[i] > 0.6 ? 2 : (r.y[i] > 0.2 ? 1 : 0);
  GradientBoostingClassifierModel cls;
  cls.n_estimators = 6;
  fit_gb_classifier(cls, r.view(), labels);
  const std::size_t k = 3;
  std::vector<double> scores(r.n * k);
  for (std::size_t i = 0; i < r.n; ++i)
    for (std::size_t c = 0; c < k; ++c) scores[i * k + c] = cls.init_scores[c];
  for (std::size_t s = 0; s < cls.n_estimators; ++s) {
    // A copy, so the scores stay intact while the softmax overwrites p; all classes of the stage
    // then share these probabilities.
    std::vector<double> p = scores;
    for (std::size_t i = 0; i < r.n; ++i) {
      // Subtracting the row's largest score makes the largest exponential exp(0) = 1, so big
      // scores cannot overflow: 1000 and 999 become 1 and about 0.368, which normalise to 0.731
      // and 0.269.
      double top = -std::numeric_limits<double>::infinity(), sum = 0.0;
      for (std::size_t c = 0; c < k; ++c) top = std::max(top, p[i * k + c]);
      for (std::size_t c = 0; c < k; ++c) sum += p[i * k + c] = std::exp(p[i * k + c] - top);
      for (std::size_t c = 0; c < k; ++c) p[i * k + c] *= 1.0 / sum;
    }
    for (std::size_t c = 0; c < k; ++c) {
      SCOPED_TRACE(testing::Message() << "stage " << s << " class " << c);
      std::vector<double> g(r.n), h(r.n);
      for (std::size_t i = 0; i < r.n; ++i) {
        // First and second derivative terms of the log loss for this class: a member at p = 0.8
        // has g = 0.2 and h = 0.16.
        g[i] = (labels[i] == static_cast<std::int32_t>(c) ? 1.0 : 0.0) - p[i * k + c];
        h[i] = std::max(p[i * k + c] * (1.0 - p[i * k + c]), 1e-7);
      }
      // Depth 3 has to match the classifier's default, because cls.max_depth is not set here.
      RegressionTree t = plain_tree(3);
      fit_regression_tree(t, g, data);
      std::vector<double> sn(t.nodes.size(), 0.0), sd(t.nodes.size(), 0.0);
      for (std::size_t i = 0; i < r.n; ++i) {
        const std::size_t leaf = leaf_index(t.nodes, r.view().row(i));
        sn[leaf] += g[i];
        sd[leaf] += h[i];
      }
      // The tree was grown on gradients, so its leaves hold means until this step; the splits stay
      // as they are and only the leaf values change.
      for (std::size_t j = 0; j < t.nodes.size(); ++j)
        if (t.nodes[j].leaf && sd[j] > 1e-10) t.nodes[j].value = sn[j] / sd[j];
      expect_same_tree(cls.stages[c][s], t);
      // Runs after the leaves are replaced, as the scores must move by the Newton values. Here the
      // reference's own tree is used, so the check covers the whole chain of stages.
      for (std::size_t i = 0; i < r.n; ++i)
        scores[i * k + c] += cls.learning_rate * regression_tree_predict_row(t, r.view(), i);
    }
  }
}
