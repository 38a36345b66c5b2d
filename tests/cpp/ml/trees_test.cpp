/*
 * Checks the tree learners from the bottom up: raw columns binned into 8-bit codes, single trees
 * grown on those codes, then forests, AdaBoost and gradient boosting built out of trees. Growth
 * works on the binned data from prepare_tree_data, while nodes keep raw thresholds, so prediction
 * takes the raw matrix again. Inputs are synthetic problems or short hand-made columns whose
 * thresholds, leaves and votes can be worked out on paper. Several cases compare exactly, against
 * pinned draws, a lone tree grown on a member's own sample, or a run held to one thread.
 */
#include "fixtures.hpp"
#include "ml/tree/adaboost.hpp"
#include "ml/tree/binning.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"
#include "ml/tree/tree_builder.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <limits>
#include <set>

using namespace zq::ml;
using namespace zq::ml::tree;
using namespace zq::ml::fixtures;
using zq::ml::linalg::MatrixView;

namespace {

// The view points into v and copies nothing, so v must outlive it. A temporary lasts to the end of
// the full expression, long enough for the calls here that bin it at once.
MatrixView column_view(const std::vector<double>& v) { return {v.data(), v.size(), 1}; }

// Unlike a task arena, this limit holds for the whole process while the object lives. It ends
// after f has returned its result by value.
template <class F>
auto with_one_thread(F&& f) {
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  return f();
}

// Greatest depth below node k, which itself counts as 0, so a lone leaf gives 0. An explicit stack
// of node and depth pairs replaces recursion, as the chain tested below is 255 levels deep.
std::size_t depth_of(const std::vector<RegressionNode>& nodes, std::size_t k = 0) {
  std::size_t depth = 0;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{k, 0}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    depth = std::max(depth, d);
    if (!nodes[n].leaf) {
      stack.push_back({nodes[n].left, d + 1});
      stack.push_back({nodes[n].right, d + 1});
    }
  }
  return depth;
}

}  // namespace

TEST(TreeBinning, ThresholdsAndCodes) {
  const std::vector<double> x{1, 1, 2};
  BinnedTreeData d = prepare_tree_data(column_view(x));
  // The distinct values 1 and 2 give one cut at their midpoint 1.5. kLastThreshold closes the
  // list, so the largest value has a bin as well.
  EXPECT_EQ(d.thresholds[0], (std::vector<double>{1.5, kLastThreshold}));
  EXPECT_EQ(d.bins, (std::vector<std::uint8_t>{0, 0, 1}));
  // A value equal to a threshold takes the lower bin.
  EXPECT_EQ(bin_code(d.thresholds[0], 1.5), 0u);
  // -0.0 and 0.0 are one value; a constant column has the single threshold.
  EXPECT_EQ(prepare_tree_data(column_view({-0.0, 0.0, 0.0})).thresholds[0], (std::vector<double>{kLastThreshold}));
  EXPECT_EQ(prepare_tree_data(column_view({7.0})).thresholds[0], (std::vector<double>{kLastThreshold}));
}

TEST(TreeBinning, ManyDistinctValuesShareBins) {
  std::vector<double> x(300);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(299 - i);  // unsorted input
  const auto t = compute_feature_thresholds(column_view(x), 0);
  // 300 distinct values have 299 midpoints, but the codes are 8-bit, so 255 cuts and the closing
  // threshold remain. The top midpoint 298.5 is not among them: 298 and 299 share bin 255.
  ASSERT_EQ(t.size(), 256u);
  EXPECT_EQ(t[0], 0.5);
  EXPECT_EQ(t[254], 297.5);
  EXPECT_EQ(t[255], kLastThreshold);
  // The 256 values left, 299 down to 44, just fit with one bin each: 255 midpoints and the closing
  // threshold. With 257 values sharing starts.
  x.resize(256);
  EXPECT_EQ(compute_feature_thresholds(column_view(x), 0).size(), 256u);
  x.resize(257);
  for (std::size_t i = 0; i < 257; ++i) x[i] = static_cast<double>(i);
  EXPECT_EQ(compute_feature_thresholds(column_view(x), 0).size(), 256u);
}

TEST(TreeBinning, ParallelColumnsMatchSerial) {
  // 2500 rows: several row blocks, the last one partial.
  for (auto [n, p] : {std::pair{500u, 3u}, {500u, 4u}, {500u, 9u}, {2500u, 5u}}) {
    auto r = linear_problem(n, p, std::vector<double>(p, 1.0), 0.0);
    const BinnedTreeData d = prepare_tree_data(r.view());
    for (std::size_t f = 0; f < p; ++f) {
      std::vector<std::uint8_t> col(r.n);
      bin_feature_column(r.view(), f, compute_feature_thresholds(r.view(), f), col.data());
      EXPECT_TRUE(std::equal(col.begin(), col.end(), d.column(f)));
    }
  }
}

TEST(TreeInputs, RefusedBeforeBinning) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  RegressionTree t;
  for (double bad : {nan, inf, -inf}) {
    std::vector<double> x{1.0, bad, 3.0};
    EXPECT_THROW(decision_tree_regressor_fit(t, column_view(x), std::vector<double>{1, 2, 3}), InputError);
  }
  // The remaining refusals are zero rows, targets shorter than the rows, empty labels, zero
  // columns and zero trees.
  EXPECT_THROW(decision_tree_regressor_fit(t, MatrixView{nullptr, 0, 3}, {}), InputError);
  std::vector<double> x{1, 2, 3};
  EXPECT_THROW(decision_tree_regressor_fit(t, column_view(x), std::vector<double>{1, 2}), InputError);
  ClassificationTree c;
  EXPECT_THROW(decision_tree_classifier_fit(c, column_view(x), {}), InputError);
  AdaBoostClassifierModel ada;
  EXPECT_THROW(fit_adaboost_classifier(ada, MatrixView{x.data(), 3, 0}, std::vector<std::int32_t>{1, 2, 1}),
               InputError);
  RandomForestRegressorModel forest;
  forest.n_estimators = 0;
  EXPECT_THROW(fit_forest_regressor(forest, column_view(x), std::vector<double>{1, 2, 3}), InputError);
}

TEST(TreeInputs, PredictionNeedsAFittedModelOfTheSameWidth) {
  auto r = linear_problem(50, 3, {1, 2, 3}, 0.0);
  RegressionTree t;
  EXPECT_THROW(decision_tree_regressor_predict(t, r.view()), InputError);
  // With no rows there is nothing to predict, and the answer is an empty vector even from a model
  // that was not fitted.
  EXPECT_TRUE(decision_tree_regressor_predict(t, MatrixView{nullptr, 0, 3}).empty());
  decision_tree_regressor_fit(t, r.view(), r.y);
  // 75 rows of 2 cover the same 150 numbers as 50 rows of 3, so the view stays inside the buffer
  // and just its width is wrong.
  const MatrixView narrow{r.x.data(), 75, 2};
  try {
    decision_tree_regressor_predict(t, narrow);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), "X has 2 features, but this model was fitted with 3 features");
  }
  RandomForestClassifierModel forest;
  EXPECT_THROW(predict_forest(forest, r.view()), InputError);
  // The probability call differs from the label call: an unfitted forest gives an empty row of
  // probabilities instead of throwing.
  EXPECT_TRUE(random_forest_predict_proba(forest, r.view())[0].empty());
  // The boosting regressors answer 0.0 before any fit.
  EXPECT_EQ(gradient_boosting_regressor_predict({}, r.view()), std::vector<double>(50, 0.0));
  EXPECT_EQ(predict_adaboost_regressor({}, r.view()), std::vector<double>(50, 0.0));
  EXPECT_THROW(gradient_boosting_classifier_predict_labels({}, r.view()), InputError);
  EXPECT_THROW(predict_adaboost_classifier({}, r.view()), InputError);
}

TEST(RegressionTree, StopRules) {
  auto r = linear_problem(200, 2, {1, -1}, 0.5, 0.1);
  double mean = 0.0;
  for (double v : r.y) mean += v;
  mean /= 200.0;
  struct Case {
    std::size_t max_depth, min_split;
    std::optional<std::size_t> max_features;
  };
  // In turn: no depth allowed, a split needing 201 rows when there are 200, and no candidate
  // feature. Any one of them stops growth at the root, whose value is then the target mean and
  // whose importances stay zero.
  for (Case c : {Case{0, 2, {}}, Case{10, 201, {}}, Case{10, 2, 0}}) {
    RegressionTree t;
    t.max_depth = c.max_depth;
    t.min_samples_split = c.min_split;
    t.max_features = c.max_features;
    decision_tree_regressor_fit(t, r.view(), r.y);
    ASSERT_EQ(t.nodes.size(), 1u);
    EXPECT_NEAR(t.nodes[0].value, mean, 1e-12);
    EXPECT_EQ(t.feature_importances, (std::vector<double>{0.0, 0.0}));
  }
  RegressionTree constant;
  decision_tree_regressor_fit(constant, r.view(), std::vector<double>(200, 4.0));
  EXPECT_EQ(constant.nodes.size(), 1u);
}

TEST(RegressionTree, ImportancesAndOwnLeaves) {
  auto r = linear_problem(3000, 10, {3, 0, 1, 0, 0, 0, 0, 0, 0, 2}, 0.0, 0.2);
  RegressionTree t;
  t.max_depth = 8;
  const BinnedTreeData d = prepare_tree_data(r.view());
  std::vector<std::uint32_t> leaf_of_row;
  fit_regression_tree(t, r.y, d, &leaf_of_row);
  double total = 0.0;
  for (double v : t.feature_importances) total += v;
  EXPECT_NEAR(total, 1.0, 1e-12);
  EXPECT_GT(t.feature_importances[0], t.feature_importances[1]);
  // Growth routes rows by bin code, leaf_index by raw value against the stored threshold; both
  // must reach the same leaf.
  for (std::size_t i = 0; i < r.n; ++i) ASSERT_EQ(leaf_index(t.nodes, r.view().row(i)), leaf_of_row[i]);
  // Children are numbered after their parents (pre-order).
  for (std::size_t k = 0; k < t.nodes.size(); ++k)
    if (!t.nodes[k].leaf) EXPECT_EQ(t.nodes[k].left, k + 1);
  RegressionTree again;
  again.max_depth = 8;
  fit_regression_tree(again, r.y, d);
  EXPECT_EQ(again.nodes.size(), t.nodes.size());
}

TEST(RegressionTree, DeepChainGrowsWithoutRecursion) {
  // Targets growing fourfold: each best split peels the largest row off.
  const std::size_t n = 256;
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    // y is 4 to the power i, up to 2^510, whose square 2^1020 still fits a double. With 256 rows,
    // each value also has a bin of its own.
    y[i] = std::ldexp(1.0, 2 * static_cast<int>(i));
  }
  RegressionTree t;
  t.max_depth = std::numeric_limits<std::size_t>::max();
  decision_tree_regressor_fit(t, column_view(x), y);
  // One row leaves per level, so 256 rows make 255 levels. With a single row in each leaf, the
  // prediction is the target exactly.
  EXPECT_EQ(depth_of(t.nodes), n - 1);
  EXPECT_EQ(decision_tree_regressor_predict(t, column_view(x)), y);
}

TEST(ClassificationTree, ManyFeaturesAndClassesAndWideLabels) {
  // 100 features, every one a candidate; 300 classes; labels spanning int32.
  const std::size_t n = 900, p = 100;
  std::vector<double> x = uniform(n * p, 5);
  std::vector<std::int32_t> labels(n);
  for (std::size_t i = 0; i < n; ++i) {
    labels[i] = static_cast<std::int32_t>(i % 300) * 7 - 1000;
    x[i * p + 99] = static_cast<double>(i % 300);  // the last feature separates the classes
  }
  labels[0] = std::numeric_limits<std::int32_t>::min();
  labels[1] = std::numeric_limits<std::int32_t>::max();
  // Equal class sizes tie every Gini split; the lowest bin wins, so the tree
  // peels one class per level: a chain hundreds of levels deep.
  ClassificationTree t;
  t.max_depth = 1000;
  const MatrixView v{x.data(), n, p};
  decision_tree_classifier_fit(t, v, labels);
  // Rows 0 and 1 took labels of their own, while rows 300, 301, 600 and 601 keep the two original
  // ones: 300 + 2 classes.
  EXPECT_EQ(t.n_classes, 302u);
  // Column 99 cannot do this alone: its 300 values share 256 bins, and rows 0 and 1 have the same
  // value there as rows with other labels. The random columns have to settle those cases.
  EXPECT_EQ(decision_tree_classifier_predict(t, v), labels);
  RandomForestClassifierModel forest;
  forest.n_estimators = 4;
  fit_forest_classifier(forest, v, labels);
  EXPECT_EQ(forest.classes.front(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(random_forest_predict_proba(forest, v)[5].size(), 302u);
  AdaBoostClassifierModel ada;
  ada.n_estimators = 3;
  fit_adaboost_classifier(ada, v, labels);
  EXPECT_EQ(predict_adaboost_classifier(ada, v).size(), n);
}

TEST(ClassificationTree, LeafTiesGoToTheLaterClassAndCriterionIsIgnored) {
  std::vector<double> x{1, 1, 1, 1};
  ClassificationTree gini, entropy;
  entropy.use_entropy = true;
  decision_tree_classifier_fit(gini, column_view(x), std::vector<std::int32_t>{3, 10, 10, 3});
  decision_tree_classifier_fit(entropy, column_view(x), std::vector<std::int32_t>{3, 10, 10, 3});
  // The constant column allows no split, so the root holds two rows of label 3 and two of 10. Of
  // equal counts the later class wins, and the distribution keeps the raw counts rather than
  // fractions.
  EXPECT_EQ(gini.nodes[0].label, 10);
  EXPECT_EQ(gini.nodes[0].distribution, (std::vector<double>{2, 2}));
  EXPECT_EQ(entropy.nodes[0].distribution, gini.nodes[0].distribution);
}

TEST(RandomForest, BootstrapRowsAndFeatureCounts) {
  // Member index and row count fix the sample, so a change to the generator or its seeding would
  // alter fitted forests and shows up here.
  EXPECT_EQ(forest_bootstrap_rows(0, 10), (std::vector<std::uint32_t>{2, 5, 0, 5, 0, 0, 8, 0, 8, 4}));
  EXPECT_EQ(forest_bootstrap_rows(1, 10), (std::vector<std::uint32_t>{6, 1, 8, 5, 3, 1, 3, 9, 1, 3}));
  EXPECT_EQ(forest_bootstrap_rows(2, 10), (std::vector<std::uint32_t>{7, 8, 0, 9, 8, 1, 4, 3, 7, 1}));
  const MaxFeaturesChoice sqrt{MaxFeaturesRule::Sqrt, 0}, log2{MaxFeaturesRule::Log2, 0};
  // Columns are the feature count, the square-root rule and the log2 rule. Both round up, with a
  // floor of 1: for 10 features 3.16 and 3.32 both give 4, and for 0 features the count is 1.
  const std::size_t cases[][3] = {{9, 3, 4}, {10, 4, 4}, {64, 8, 6}, {1, 1, 1}, {0, 0, 1}, {4096, 64, 12}, {4097, 65, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(max_features_count(sqrt, c[0]), c[1]) << c[0];
    EXPECT_EQ(max_features_count(log2, c[0]), c[2]) << c[0];
  }
  EXPECT_EQ(max_features_count({MaxFeaturesRule::All, 0}, 9), 9u);
}

TEST(RandomForest, MembersOfLaterBatchesKeepTheirOwnSamples) {
  // Members are fitted a batch at a time; with depth 0 each is one leaf
  // holding the mean of its own bootstrap sample, so a member fitted under
  // the wrong index shows.
  std::vector<double> x(23), y(23);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i);
    y[i] = static_cast<double>((i * 7) % 11);
  }
  RandomForestRegressorModel m;
  m.n_estimators = 2100;
  m.max_depth = 0;
  fit_forest_regressor(m, column_view(x), y);
  ASSERT_EQ(m.trees.size(), 2100u);
  for (std::size_t t : {0u, 1023u, 1024u, 2047u, 2048u, 2099u}) {
    double sum = 0.0;
    for (std::uint32_t r : forest_bootstrap_rows(t, y.size())) sum += y[r];
    ASSERT_EQ(m.trees[t].nodes.size(), 1u) << t;
    // The targets are whole numbers from 0 to 10, so their sum is exact in any order and the mean
    // can be compared without a tolerance.
    EXPECT_EQ(m.trees[t].nodes[0].value, sum / static_cast<double>(y.size())) << t;
  }
}

TEST(RandomForest, MemberCountsMemoryCannotHoldAreRefusedBeforeFitting) {
  std::vector<double> x{0.0, 1.0, 2.0}, y{0.0, 1.0, 0.0};
  RandomForestRegressorModel m;
  m.n_estimators = std::size_t{1} << 50;
  try {
    fit_forest_regressor(m, column_view(x), y);
    FAIL() << "no refusal";
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), "n_estimators is too large: 1125899906842624 trees do not fit in memory");
  }
  // A refused fit leaves the model as it was: no trees here, and no classes in the classifier
  // below.
  EXPECT_TRUE(m.trees.empty());
  GradientBoostingClassifierModel g;
  // A stage holds a tree per class, here three, and the maximum count times 3 does not fit
  // std::size_t, so the refusal must not depend on that product.
  g.n_estimators = std::numeric_limits<std::size_t>::max();
  const std::vector<std::int32_t> labels{0, 1, 2};
  try {
    fit_gb_classifier(g, column_view(x), labels);
    FAIL() << "no refusal";
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), "n_estimators is too large: 18446744073709551615 stages of 3 trees do not fit in memory");
  }
  EXPECT_TRUE(g.classes.empty());
}

TEST(RandomForest, VoteTiesGoToTheSmallerLabel) {
  auto leaf_tree = [](std::int32_t label) {
    ClassificationTree t;
    ClassificationNode leaf;
    leaf.label = label;
    t.nodes = {leaf};
    t.feature_importances = {0.0};
    return t;
  };
  RandomForestClassifierModel m;
  m.classes = {3, 5};
  m.n_classes = 2;
  // The vote for 5 comes first, so a rule that kept the first label seen would fail here.
  m.trees = {leaf_tree(5), leaf_tree(3)};
  m.feature_importances = {0.0};
  std::vector<double> x{1.0};
  EXPECT_EQ(predict_forest(m, column_view(x)), (std::vector<std::int32_t>{3}));
  m.trees.push_back(leaf_tree(5));
  EXPECT_EQ(predict_forest(m, column_view(x)), (std::vector<std::int32_t>{5}));
}

TEST(RandomForest, EachMemberDrawsCandidatesFromItsOwnGenerator) {
  // Nine equally informative features, three candidates per split.
  auto r = linear_problem(300, 9, std::vector<double>(9, 1.0), 0.0, 0.1);
  std::vector<std::int32_t> labels(r.n);
  for (std::size_t i = 0; i < r.n; ++i) labels[i] = r.y[i] > 0.0 ? 1 : 0;
  RandomForestRegressorModel reg;
  reg.n_estimators = 24;
  fit_forest_regressor(reg, r.view(), r.y);
  RandomForestClassifierModel cls;
  cls.n_estimators = 24;
  fit_forest_classifier(cls, r.view(), labels);
  const BinnedTreeData full = prepare_tree_data(r.view());
  std::set<std::size_t> reg_roots, cls_roots;
  for (std::size_t t = 0; t < 24; ++t) {
    // Member t is the lone tree grown on its bootstrap sample, its candidate
    // draw seeded where the bootstrap draw stopped.
    std::uint64_t seed = 0;
    // seed receives the generator state after the bootstrap draw; passing it to the lone trees
    // continues the same stream.
    const std::vector<std::uint32_t> rows = forest_bootstrap_rows(t, r.n, &seed);
    // The sample reuses the bin codes and thresholds of the full data. Binning the sampled rows
    // afresh could move the midpoints and with them the splits.
    const BinnedTreeData sample = gather_rows<std::uint32_t>(full, rows);
    std::vector<double> ys;
    std::vector<std::int32_t> ls;
    for (std::uint32_t row : rows) {
      ys.push_back(r.y[row]);
      ls.push_back(labels[row]);
    }
    RegressionTree lone;
    lone.max_features = 3;
    fit_regression_tree(lone, ys, sample, nullptr, seed);
    ClassificationTree lone_cls;
    lone_cls.max_features = 3;
    fit_classification_tree(lone_cls, ls, sample, seed);
    ASSERT_EQ(reg.trees[t].nodes.size(), lone.nodes.size()) << t;
    ASSERT_EQ(cls.trees[t].nodes.size(), lone_cls.nodes.size()) << t;
    for (std::size_t k = 0; k < lone.nodes.size(); ++k) {
      EXPECT_EQ(reg.trees[t].nodes[k].feature, lone.nodes[k].feature);
      EXPECT_EQ(reg.trees[t].nodes[k].threshold, lone.nodes[k].threshold);
    }
    for (std::size_t k = 0; k < lone_cls.nodes.size(); ++k)
      EXPECT_EQ(cls.trees[t].nodes[k].feature, lone_cls.nodes[k].feature);
    reg_roots.insert(reg.trees[t].nodes[0].feature);
    cls_roots.insert(cls.trees[t].nodes[0].feature);
  }
  // One shared seed would give every root the same three candidates.
  EXPECT_GT(reg_roots.size(), 3u);
  EXPECT_GT(cls_roots.size(), 3u);
  // A lone tree keeps the fixed seed: the first draws are those of 0x0123456789ABCDEF.
  std::uint64_t state = kTreeSeed;
  std::vector<std::size_t> first;
  std::vector<char> seen;
  // Repeats the draw of three out of nine features that the root of a lone tree makes first, so
  // the root's feature has to be among them.
  detail::draw_candidates(3, 9, state, first, seen);
  RegressionTree lone;
  lone.max_features = 3;
  lone.max_depth = 1;
  decision_tree_regressor_fit(lone, r.view(), r.y);
  EXPECT_TRUE(std::count(first.begin(), first.end(), lone.nodes[0].feature) == 1);
}

TEST(AdaBoost, StumpMidpointAndPerfectRound) {
  std::vector<double> x{1.0, 1.0, 3.0, 3.0};
  AdaBoostClassifierModel m;
  m.learning_rate = 0.5;
  fit_adaboost_classifier(m, column_view(x), std::vector<std::int32_t>{4, 4, 9, 9});
  // The first stump separates the classes without error, and boosting ends there. Its threshold is
  // the midpoint of 1 and 3.
  ASSERT_EQ(m.estimators.size(), 1u);
  const auto& stump = std::get<DecisionStump>(m.estimators[0]);
  EXPECT_EQ(stump.threshold, 2.0);
  EXPECT_EQ(stump.left_label, 4);
  EXPECT_EQ(stump.right_label, 9);
  // The weight of an error-free round is finite, and it is stored with the learning rate already
  // multiplied in: half of 34.54, about 17.27.
  EXPECT_EQ(m.alphas[0], 34.538776394910684 * 0.5);
  // The probe lies on the threshold itself, and equality goes left.
  std::vector<double> probe{2.0};
  EXPECT_EQ(predict_adaboost_classifier(m, column_view(probe)), (std::vector<std::int32_t>{4}));
  // No estimators: the largest class, probability 1/K.
  AdaBoostClassifierModel none;
  none.n_estimators = 0;
  fit_adaboost_classifier(none, column_view(x), std::vector<std::int32_t>{4, 4, 9, 9});
  // With no votes both classes tie, and here the larger label wins, the opposite of the forest's
  // rule.
  EXPECT_EQ(predict_adaboost_classifier(none, column_view(probe)), (std::vector<std::int32_t>{9}));
  EXPECT_EQ(adaboost_classifier_predict_proba(none, column_view(probe)), (std::vector<double>{0.5, 0.5}));
}

TEST(AdaBoost, RegressorWithoutTreesPredictsTheTargetMean) {
  std::vector<double> x{1, 2, 3, 4};
  AdaBoostRegressorModel m;
  m.n_estimators = 0;
  fit_adaboost_regressor(m, column_view(x), std::vector<double>{1, 2, 3, 6});
  EXPECT_EQ(predict_adaboost_regressor(m, column_view(x)), std::vector<double>(4, 3.0));
  AdaBoostRegressorModel constant;
  fit_adaboost_regressor(constant, column_view(x), std::vector<double>(4, 2.5));
  // The first tree already fits a constant target exactly, so no second one is added.
  EXPECT_EQ(constant.trees.size(), 1u);
  EXPECT_EQ(predict_adaboost_regressor(constant, column_view(x)), std::vector<double>(4, 2.5));
}

TEST(GradientBoosting, TwoTreesPerStageAndLearningRateAtPredict) {
  auto c = blobs(300, 3, 2);
  GradientBoostingClassifierModel m;
  m.n_estimators = 5;
  fit_gb_classifier(m, c.view(), c.labels);
  // The outer index is the class, the inner one the boosting stage: two classes with five trees
  // each.
  ASSERT_EQ(m.stages.size(), 2u);
  EXPECT_EQ(m.stages[0].size(), 5u);
  EXPECT_EQ(m.stages[1].size(), 5u);
  const auto p = gb_predict_proba(m, c.view());
  EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12);
  EXPECT_EQ(gradient_boosting_classifier_predict_labels(m, c.view()), c.labels);

  auto r = linear_problem(400, 2, {1, 2}, 0.5);
  GradientBoostingRegressorModel g;
  g.n_estimators = 10;
  fit_gb_regressor(g, r.view(), r.y);
  // The rate is read from the model at prediction, so setting it to 0 after the fit cancels the
  // trees and leaves just the initial prediction.
  g.learning_rate = 0.0;
  EXPECT_EQ(gradient_boosting_regressor_predict(g, r.view()), std::vector<double>(400, g.init_prediction));
}

TEST(TreeDeterminism, OneAndManyThreadsGiveTheSameModels) {
  // Large enough that split searches, members and rows all go to the pool.
  auto r = linear_problem(4000, 12, {1, -2, 0.5, 0, 0, 3, 0, 0, 1, 0, 0, 0}, 0.0, 0.3);
  std::vector<std::int32_t> labels(r.n);
  // The remainder keeps the sign of a negative floor, so labels lie between -4 and 4, up to nine
  // classes: a target of -1.5 gives -3.
  for (std::size_t i = 0; i < r.n; ++i) labels[i] = static_cast<std::int32_t>(std::floor(r.y[i] * 2.0)) % 5;
  // Builds its models afresh on each call and returns predictions by value, so the two runs share
  // just the input.
  auto run = [&] {
    RandomForestRegressorModel forest;
    forest.n_estimators = 8;
    forest.max_features = {MaxFeaturesRule::All, 0};
    fit_forest_regressor(forest, r.view(), r.y);
    RandomForestClassifierModel fc;
    fc.n_estimators = 8;
    fit_forest_classifier(fc, r.view(), labels);
    GradientBoostingClassifierModel gb;
    gb.n_estimators = 4;
    fit_gb_classifier(gb, r.view(), labels);
    AdaBoostClassifierModel ada;
    ada.n_estimators = 5;
    fit_adaboost_classifier(ada, r.view(), labels);
    AdaBoostRegressorModel adr;
    adr.n_estimators = 5;
    fit_adaboost_regressor(adr, r.view(), r.y);
    return std::make_tuple(predict_forest_regressor(forest, r.view()), forest.feature_importances,
                           random_forest_predict_proba(fc, r.view()), gb_predict_proba(gb, r.view()),
                           adaboost_classifier_predict_proba(ada, r.view()), predict_adaboost_regressor(adr, r.view()));
  };
  const auto serial = with_one_thread(run);
  EXPECT_TRUE(serial == run());
}
