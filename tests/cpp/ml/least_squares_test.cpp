/*
 * Fits ordinary least squares, ridge, the ridge classifier and the elastic net on inputs small
 * enough to solve by hand, and on generated data whose weights are known. Settings and results
 * live in one model struct, which a fit overwrites and a predict call reads; aggregate
 * initialisation is used in places to set both at once. Row counts are chosen to reach different
 * solution paths, which must agree within tolerance. Degenerate shapes, refused input and
 * checkpoint resumption have exact expected outcomes.
 */
#include "fixtures.hpp"
#include "ml/linear/elastic_net.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq::ml;
using namespace zq::ml::linear;
using linalg::MatrixView;
using namespace zq::ml::fixtures;

namespace {
// No copy is made: the view is valid only as long as the vector, which for a braced argument means
// until the end of the enclosing full expression.
MatrixView mv(const std::vector<double>& x, std::size_t n, std::size_t p) { return {x.data(), n, p}; }
}  // namespace

TEST(Ols, WorkedExamples) {
  std::vector<double> x{1, 2, 3};
  OlsModel m;
  ols_fit(m, mv(x, 3, 1), std::vector<double>{2, 4, 6});
  EXPECT_NEAR(m.coef[0], 2.0, 1e-12);
  EXPECT_NEAR(m.intercept, 0.0, 1e-12);
  m.fit_intercept = false;
  ols_fit(m, mv(x, 3, 1), std::vector<double>{2, 4, 6});  // 3 rows < 4 per column: QR path
  EXPECT_NEAR(m.coef[0], 2.0, 1e-12);
  EXPECT_EQ(m.intercept, 0.0);

  OlsModel exact;
  std::vector<double> x2{0, 2, 0, 2};
  ols_fit(exact, mv(x2, 4, 1), std::vector<double>{1, 5, 1, 5});
  // The means are 1 and 3, the centred sums 4 and 8, so the slope is 2 and the intercept 3 - 2 =
  // 1. All of these are exact in binary, which allows comparison without a tolerance.
  EXPECT_EQ(exact.coef[0], 2.0);
  EXPECT_EQ(exact.intercept, 1.0);

  // Two equal columns: each gets its minimum-norm share of the one slope.
  OlsModel dep;
  std::vector<double> x3{0, 0, 0, 0, 2, 2, 2, 2};
  ols_fit(dep, mv(x3, 4, 2), std::vector<double>{0, 0, 2, 2});
  // The total slope is 1. Of all the splits that fit equally well, 0.5 and 0.5 has the smallest
  // sum of squares.
  EXPECT_NEAR(dep.coef[0], 0.5, 1e-15);
  EXPECT_NEAR(dep.coef[1], 0.5, 1e-15);
  EXPECT_NEAR(dep.intercept, 0.0, 1e-15);
}

TEST(Ols, EmptyShapesAndShortTargets) {
  OlsModel m;
  ols_fit(m, MatrixView{nullptr, 0, 2}, {});
  // With an intercept, zero rows leave no mean to take, and both weights and intercept become NaN,
  // which predictions pass on. Without one, further down, the weights are plain zeros.
  EXPECT_TRUE(std::isnan(m.coef[0]) && std::isnan(m.intercept));
  EXPECT_TRUE(std::isnan(ols_predict(m, mv({1, 1}, 1, 2))[0]));
  OlsModel no_cols;
  ols_fit(no_cols, MatrixView{nullptr, 3, 0}, std::vector<double>{1, 2, 6});
  EXPECT_TRUE(no_cols.coef.empty());
  // With no columns the intercept alone is fitted, and it is the mean of the targets: (1 + 2 + 6)
  // / 3.
  EXPECT_EQ(no_cols.intercept, 3.0);
  OlsModel zero_rows{{}, 0.0, false};
  ols_fit(zero_rows, MatrixView{nullptr, 0, 2}, {});
  EXPECT_EQ(zero_rows.coef, (std::vector<double>{0, 0}));

  OlsModel kept{{7.0}, 3.0, true};
  std::vector<double> x{1, 2, 3};
  // Too few targets are refused before the old weight 7 is touched; surplus targets are accepted
  // and ignored.
  EXPECT_THROW(ols_fit(kept, mv(x, 3, 1), std::vector<double>{1, 2}), InputError);
  EXPECT_EQ(kept.coef, std::vector<double>{7.0});
  ols_fit(kept, mv(x, 3, 1), std::vector<double>{2, 4, 6, 100, 100});  // extra targets unused
  EXPECT_NEAR(kept.coef[0], 2.0, 1e-12);
}

TEST(Ols, NoiselessRecoveryOnEveryPath) {
  const std::vector<double> w{1.5, -2.0, 0.25, 3.0};
  // The neighbouring sizes 1023 and 1024 would expose a solution path that changes at that row
  // count.
  for (std::size_t n : {50u, 1023u, 1024u, 5000u}) {
    auto d = linear_problem(n, 4, w, 0.7);
    for (bool intercept : {true, false}) {
      OlsModel m{{}, 0.0, intercept};
      auto y = d.y;
      // The offset is removed from the targets because a model without an intercept could not
      // absorb it and its weights would be biased.
      if (!intercept)
        for (auto& v : y) v -= 0.7;
      ols_fit(m, d.view(), y);
      for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(m.coef[j], w[j], 1e-9) << n;
      EXPECT_NEAR(m.intercept, intercept ? 0.7 : 0.0, 1e-9);
    }
  }
}

TEST(Ridge, WorkedExamples) {
  std::vector<double> x{0, 1, 2};
  std::vector<double> y{1, 3, 5};
  RidgeModel m;
  ridge_fit(m, mv(x, 3, 1), y);
  // Centred on means 1 and 3, the sums are 2 and 4. The penalty 1 is added to the first: 4 / (2 +
  // 1). The intercept is not penalised and follows as 3 - 4 / 3.
  EXPECT_NEAR(m.coef[0], 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(m.intercept, 5.0 / 3.0, 1e-15);
  EXPECT_NEAR(ridge_predict(m, mv({3}, 1, 1))[0], 17.0 / 3.0, 1e-14);
  m.alpha = 0.0;
  ridge_fit(m, mv(x, 3, 1), y);
  EXPECT_NEAR(m.coef[0], 2.0, 1e-15);
  EXPECT_NEAR(m.intercept, 1.0, 1e-15);
  RidgeModel raw{{}, 0.0, 1.0, false};
  ridge_fit(raw, mv(x, 3, 1), y);
  // Without an intercept nothing is centred: the sums are 0 + 1 + 4 = 5 and 0 + 3 + 10 = 13,
  // giving 13 / (5 + 1).
  EXPECT_NEAR(raw.coef[0], 13.0 / 6.0, 1e-15);
  EXPECT_EQ(raw.intercept, 0.0);
}

TEST(Ridge, SingularSystemFallsBackToLeastSquares) {
  // A constant column with alpha 0: the centred diagonal is 0.
  RidgeModel m{{}, 0.0, 0.0, true};
  ridge_fit(m, mv({1, 1, 1}, 3, 1), std::vector<double>{1, 2, 3});
  EXPECT_EQ(m.coef, std::vector<double>{0.0});
  EXPECT_EQ(m.intercept, 2.0);
  // Two equal columns with alpha 0: least squares keeps the first one, not zeros.
  auto d = linear_problem(40, 1, {2.0}, 1.0);
  std::vector<double> twice;
  for (double v : d.x) twice.insert(twice.end(), {v, v});
  RidgeModel dup{{}, 0.0, 0.0, true};
  ridge_fit(dup, mv(twice, 40, 2), d.y);
  // The data determine only the sum of the two weights, since each split of 2 predicts the same
  // values. The test therefore leaves the split open and compares the sum and the predictions.
  EXPECT_NEAR(dup.coef[0] + dup.coef[1], 2.0, 1e-9);
  EXPECT_NEAR(dup.intercept, 1.0, 1e-9);
  auto pred = ridge_predict(dup, mv(twice, 40, 2));
  for (std::size_t i = 0; i < 40; ++i) EXPECT_NEAR(pred[i], d.y[i], 1e-9);
}

TEST(Ridge, ChunkCutOffsAgreeAndColumnsMayDiffer) {
  for (std::size_t n : {1023u, 2047u}) {
    auto a = linear_problem(n + 1, 3, {1, 2, 3}, 0.5, 0.1);
    RidgeModel lo, hi;
    // The first fit sees one row fewer than the second, 1023 against 1024 and 2047 against 2048.
    // The data differ by that row, so the weights can only be close, not equal.
    ridge_fit(lo, MatrixView{a.x.data(), n, 3}, a.y);
    ridge_fit(hi, a.view(), a.y);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(lo.coef[j], hi.coef[j], 1e-2);
  }
  RidgeModel m{{1, 2}, 0.5, 1.0, true};
  // Prediction uses as many columns as both sides have: 1 + 2 + 0.5 here, and 1 + 0.5 in the next
  // call.
  EXPECT_EQ(ridge_predict(m, mv({1, 1, 100}, 1, 3))[0], 3.5);  // extra column ignored
  EXPECT_EQ(ridge_predict(m, mv({1}, 1, 1))[0], 1.5);          // leading weights only
  EXPECT_EQ(ridge_predict(RidgeModel{}, mv({4, 4}, 2, 1)), (std::vector<double>{0, 0}));
  RidgeModel none;
  ridge_fit(none, MatrixView{nullptr, 2, 0}, std::vector<double>{1, 3});
  EXPECT_TRUE(none.coef.empty());
  EXPECT_EQ(none.intercept, 2.0);
}

TEST(RidgeClassifier, TwoClassWorkedExample) {
  RidgeClassifierModel m;
  ridge_classifier_fit(m, mv({0, 1, 2, 3}, 4, 1), std::vector<std::int32_t>{0, 0, 1, 1});
  ASSERT_EQ(m.coefs.size(), 1u);
  // The labels become targets -1, -1, 1, 1. Around the mean 1.5 the sums are 5 and 4, so the
  // weight is 4 / (5 + 1) and the intercept 0 - 1.5 * 2 / 3 = -1.
  EXPECT_NEAR(m.coefs[0][0], 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(m.intercepts[0], -1.0, 1e-15);
  EXPECT_EQ(ridge_classifier_predict(m, mv({1, 2}, 2, 1)), (std::vector<std::int32_t>{0, 1}));
  // Labels 5 and -3: 5 is the positive class and a zero decision predicts it.
  RidgeClassifierModel s;
  ridge_classifier_fit(s, mv({-1, 1}, 2, 1), std::vector<std::int32_t>{-3, 5});
  EXPECT_EQ(s.classes, (std::vector<std::int32_t>{-3, 5}));
  EXPECT_EQ(ridge_classifier_predict(s, mv({0}, 1, 1))[0], 5);
}

TEST(RidgeClassifier, MultiClassWorkedExampleAndTies) {
  RidgeClassifierModel m;
  ridge_classifier_fit(m, mv({0, 1, 2}, 3, 1), std::vector<std::int32_t>{0, 1, 2});
  ASSERT_EQ(m.coefs.size(), 3u);
  // Each class is fitted against the rest with targets 1 and -1. For class 0 these are 1, -1, -1
  // with mean -1/3; the weight is -2 / (2 + 1) and the intercept -1/3 + 2/3 = 1/3.
  const double w[3] = {-2.0 / 3, 0.0, 2.0 / 3}, b[3] = {1.0 / 3, -1.0 / 3, -1.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.coefs[k][0], w[k], 1e-15);
    EXPECT_NEAR(m.intercepts[k], b[k], 1e-15);
  }
  EXPECT_EQ(ridge_classifier_predict(m, mv({0, 2}, 2, 1)), (std::vector<std::int32_t>{0, 2}));
  RidgeClassifierModel tie;
  tie.classes = {1, 4, 9};
  tie.coefs = {{0.0}, {0.0}, {0.0}};
  // The first two classes share the top score, and the earlier one wins.
  tie.intercepts = {0.5, 0.5, 0.1};
  EXPECT_EQ(ridge_classifier_predict(tie, mv({3}, 1, 1))[0], 1);
  // No columns: every row predicts the most frequent class.
  RidgeClassifierModel none;
  ridge_classifier_fit(none, MatrixView{nullptr, 5, 0}, std::vector<std::int32_t>{2, 7, 7, 9, 7});
  // Only intercepts remain, each the mean of its class's targets: 0.2 for label 7 with three rows
  // of five, and -0.6 for labels 2 and 9.
  EXPECT_EQ(ridge_classifier_predict(none, MatrixView{nullptr, 2, 0}), (std::vector<std::int32_t>{7, 7}));
}

TEST(RidgeClassifier, SeparableBlobsAndRefusals) {
  for (int k : {2, 3, 4}) {
    auto c = blobs(400, 3, k);
    RidgeClassifierModel m;
    m.ridge.alpha = 1e-3;
    ridge_classifier_fit(m, c.view(), c.labels);
    EXPECT_EQ(ridge_classifier_predict(m, c.view()), c.labels) << k;
  }
  RidgeClassifierModel m;
  m.classes = {42};
  EXPECT_THROW(ridge_classifier_fit(m, mv({1, 2}, 2, 1), std::vector<std::int32_t>{}), InputError);
  EXPECT_THROW(ridge_classifier_fit(m, mv({1, 2}, 2, 1), std::vector<std::int32_t>{1}), InputError);
  EXPECT_EQ(m.classes, std::vector<std::int32_t>{42});  // untouched by the refusals
  EXPECT_THROW(ridge_classifier_predict(RidgeClassifierModel{}, mv({1}, 1, 1)), InputError);
  // Having no classes is an error only if some row needs a label.
  EXPECT_TRUE(ridge_classifier_predict(RidgeClassifierModel{}, MatrixView{nullptr, 0, 1}).empty());
}

TEST(ElasticNet, NoiselessLeastSquaresAndBothPaths) {
  const std::vector<double> w{1.0, -2.0, 0.5};
  // alpha 0 gives least squares; 500 rows take the residual path, 70000 the Gram path.
  for (std::size_t n : {500u, 70000u}) {
    auto d = linear_problem(n, 3, w, 0.3);
    ElasticNetModel m;
    m.alpha = 0.0;
    // The sweeps have to continue well past the 1e-9 demanded below, so the stopping tolerance is
    // much tighter.
    m.tol = 1e-13;
    elastic_net_fit(m, d.view(), d.y);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.coef[j], w[j], 1e-9) << n;
    EXPECT_NEAR(m.intercept, 0.3, 1e-9);
  }
}

TEST(ElasticNet, PenaltyEdgeCases) {
  auto d = linear_problem(50, 2, {0.1, 0.1}, 2.0);
  ElasticNetModel big;
  big.alpha = 1e6;
  elastic_net_fit(big, d.view(), d.y);
  EXPECT_EQ(big.coef, (std::vector<double>{0.0, 0.0}));
  // So large a penalty holds both weights at exactly 0 in the first sweep. Nothing changed, so the
  // fit stops there, and the intercept is left as the target mean.
  EXPECT_EQ(big.n_iter, 1u);
  double mean = 0.0;
  for (double v : d.y) mean += v;
  EXPECT_NEAR(big.intercept, mean / 50.0, 1e-12);

  ElasticNetModel none;
  none.max_iter = 0;
  elastic_net_fit(none, d.view(), d.y);
  EXPECT_EQ(none.n_iter, 0u);
  EXPECT_EQ(none.coef, (std::vector<double>{0.0, 0.0}));

  ElasticNetModel exact_iters;
  // With a zero tolerance the run uses up all its sweeps.
  exact_iters.tol = 0.0;
  exact_iters.max_iter = 7;
  elastic_net_fit(exact_iters, d.view(), d.y);
  EXPECT_EQ(exact_iters.n_iter, 7u);

  ElasticNetModel empty;
  elastic_net_fit(empty, MatrixView{nullptr, 0, 2}, {});
  EXPECT_EQ(empty.coef, (std::vector<double>{0.0, 0.0}));
  // Here only the intercept is NaN for zero rows; the weights stay 0, unlike in the ordinary
  // least-squares fit.
  EXPECT_TRUE(std::isnan(empty.intercept));
  EXPECT_EQ(empty.n_iter, 1u);

  // Lasso sparsity: an irrelevant column gets exactly 0.
  auto s = linear_problem(200, 2, {3.0, 0.0}, 0.0, 0.01);
  ElasticNetModel lasso;
  lasso.l1_ratio = 1.0;
  lasso.alpha = 0.1;
  elastic_net_fit(lasso, s.view(), s.y);
  EXPECT_EQ(lasso.coef[1], 0.0);
  // The penalty also shrinks the relevant weight, so it is held above 2 and not compared with its
  // true value 3.
  EXPECT_GT(lasso.coef[0], 2.0);
}

TEST(ElasticNet, CheckpointsSaveEveryTwentiethSweepAndResume) {
  auto d = linear_problem(300, 3, {1, 2, 3}, 0.0, 0.5, 3);
  MemoryCheckpoints store;
  ElasticNetModel m;
  m.alpha = 0.0;
  m.tol = 0.0;
  m.max_iter = 45;
  elastic_net_fit(m, d.view(), d.y, Checkpoint{&store, 9});
  EXPECT_EQ(store.saved_iterations, (std::vector<std::uint64_t>{20, 40}));
  EXPECT_EQ(store.clears, 1);
  // Resume after sweep 40: five more sweeps, n_iter counts on.
  ElasticNetModel resumed = m;
  resumed.max_iter = 45;
  // Emptied so that the list shows saves of the second run only. Sweeps 41 to 45 do not reach the
  // next multiple of 20, so it must stay empty.
  store.saved_iterations.clear();
  elastic_net_fit(resumed, d.view(), d.y, Checkpoint{&store, 9});
  EXPECT_EQ(resumed.n_iter, 45u);
  EXPECT_TRUE(store.saved_iterations.empty());
  // A checkpoint at or beyond max_iter runs no sweep and returns its weights.
  store.entries[5] = SavedWeights{{0.5, 0.5, 0.5}, 100};
  ElasticNetModel stored;
  // Without an intercept the entry's three values are exactly the three weights.
  stored.fit_intercept = false;
  stored.max_iter = 10;
  elastic_net_fit(stored, d.view(), d.y, Checkpoint{&store, 5});
  EXPECT_EQ(stored.coef, (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(stored.n_iter, 0u);
}

TEST(ElasticNet, PredictionRules) {
  ElasticNetModel m;
  m.intercept = 2.5;
  EXPECT_EQ(linear_predict(m, mv({1, 2}, 2, 1)), (std::vector<double>{2.5, 2.5}));
  m.coef = {1, 1, 1};
  // The third weight has no column and drops out: 1 + 2 + 2.5.
  EXPECT_EQ(linear_predict(m, mv({1, 2}, 1, 2))[0], 5.5);
  EXPECT_TRUE(linear_predict(m, MatrixView{nullptr, 0, 2}).empty());
  // The shorter operand sets the length, so the 9 is not used.
  EXPECT_EQ(compute_dot_product_f64(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{1, 1, 1, 1, 1, 9}), 15.0);
}
