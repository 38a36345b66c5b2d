/*
 * Fits logistic, SGD and linear SVM models and compares the outcome with hand-worked numbers,
 * generated data whose answer is known, and edge inputs. A fit takes its settings from fields of
 * the model struct and writes weights, classes and iteration count back into the same struct,
 * which the predict functions then read, so the tests set fields before the fit and inspect them
 * after it. Some tests fill the weights by hand to isolate prediction from training. Checkpoint
 * tests share one in-memory store between two fits, the second starting from an entry under the
 * key it is given.
 */
#include "fixtures.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/sgd.hpp"
#include "ml/svm/linear_svc.hpp"
#include "ml/svm/linear_svr.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq::ml;
using namespace zq::ml::linear;
using namespace zq::ml::svm;
using namespace zq::ml::fixtures;
using linalg::MatrixView;

namespace {
// The view borrows the vector's memory. A braced list passed here becomes a temporary that lives
// to the end of the full expression, so such a view can be used inside one call but must not be
// kept in a variable.
MatrixView mv(const std::vector<double>& x, std::size_t n, std::size_t p) { return {x.data(), n, p}; }
const std::vector<double> kPair{-1.0, 1.0};
const std::vector<std::int32_t> kPairLabels{0, 1};
}  // namespace

// ---------------------------------------------------------------- logistic

TEST(Logistic, SeparableClassesAndShapes) {
  // Two classes are stored as one weight vector in coef, more classes as one vector per class in
  // class_coefs. The form not in use must be empty, and prediction has to handle both.
  for (int k : {2, 3, 4}) {
    auto c = blobs(300, 3, k);
    LogisticModel m;
    logistic_fit(m, c.view(), c.labels);
    EXPECT_EQ(logistic_predict_labels(m, c.view()), c.labels) << k;
    auto proba = logistic_predict_proba(m, c.view());
    ASSERT_EQ(proba[0].size(), static_cast<std::size_t>(k));
    double s = 0.0;
    for (double v : proba[0]) s += v;
    EXPECT_NEAR(s, 1.0, 1e-12);
    if (k == 2) {
      EXPECT_EQ(m.coef.size(), 3u);
      EXPECT_TRUE(m.class_coefs.empty());
    } else {
      EXPECT_EQ(m.class_coefs.size(), static_cast<std::size_t>(k));
      EXPECT_TRUE(m.coef.empty());
    }
  }
}

// One class uses the per-class form with a single zero vector. Its probability is 1 whatever the
// weights are, so there is nothing to improve and the fit ends in its first iteration. The label 4
// also shows that labels need not start at 0.
TEST(Logistic, OneClassStopsInIterationOne) {
  LogisticModel m;
  logistic_fit(m, mv({1, 2, 3}, 3, 1), std::vector<std::int32_t>{4, 4, 4});
  EXPECT_EQ(m.n_iter, 1u);
  EXPECT_EQ(m.class_coefs, (std::vector<std::vector<double>>{{0.0}}));
  EXPECT_EQ(m.class_intercepts, std::vector<double>{0.0});
  EXPECT_EQ(logistic_predict_labels(m, mv({9}, 1, 1))[0], 4);
  EXPECT_EQ(logistic_predict_proba(m, mv({9}, 1, 1))[0], std::vector<double>{1.0});
}

TEST(Logistic, MaxIterZeroAndRefit) {
  LogisticModel m;
  m.max_iter = 0;
  logistic_fit(m, mv(kPair, 2, 1), kPairLabels);
  EXPECT_EQ(m.n_iter, 0u);
  EXPECT_EQ(m.coef, std::vector<double>{0.0});
  // Zero weights: every label is the larger class, every probability 0.5.
  EXPECT_EQ(logistic_predict_labels(m, mv(kPair, 2, 1)), (std::vector<std::int32_t>{1, 1}));
  // With zero weights the decision is 0 and the sigmoid of 0 is exactly 0.5, hence the exact
  // comparison.
  EXPECT_EQ(logistic_predict_proba(m, mv(kPair, 2, 1))[0], (std::vector<double>{0.5, 0.5}));
  // Three classes then two: the per-class weights are dropped.
  m.max_iter = 100;
  logistic_fit(m, mv({0, 1, 2}, 3, 1), std::vector<std::int32_t>{0, 1, 2});
  EXPECT_EQ(m.class_coefs.size(), 3u);
  // Reusing m matters: a leftover class_coefs from the three-class fit would describe classes that
  // no longer exist.
  logistic_fit(m, mv(kPair, 2, 1), std::vector<std::int32_t>{3, 7});
  EXPECT_TRUE(m.class_coefs.empty());
  EXPECT_EQ(m.classes, (std::vector<std::int32_t>{3, 7}));
}

TEST(Logistic, CheckpointEveryFifthIteration) {
  auto c = blobs(200, 2, 2);
  for (auto& v : c.x) v *= 0.05;  // overlapping classes: many iterations
  MemoryCheckpoints store;
  LogisticModel m;
  m.max_iter = 12;
  // A zero tolerance keeps the fit going as long as it can, so that it gets past the saves at
  // iterations 5 and 10; the limit of 12 lies before a third save at 15.
  m.tol = 0.0;
  logistic_fit(m, c.view(), c.labels, Checkpoint{&store, 3});
  std::vector<std::uint64_t> expect{5, 10};
  // The fit may still end before iteration 10, and then the save at 5 is the only one expected.
  if (m.n_iter < 10) expect = {5};
  EXPECT_EQ(store.saved_iterations, expect);
  // A finished fit clears its checkpoint once, however many saves it made.
  EXPECT_EQ(store.clears, 1);
  // An entry at or beyond max_iter with matching weights becomes the model.
  store.entries[4] = SavedWeights{{0.25, -0.5, 1.0}, 50};
  LogisticModel r;
  r.max_iter = 10;
  logistic_fit(r, c.view(), c.labels, Checkpoint{&store, 4});
  // The saved vector holds the two weights first and the intercept last. The stored iteration 50
  // is above max_iter, so no training follows and n_iter is reported as the limit, 10, not 50.
  EXPECT_EQ(r.coef, (std::vector<double>{0.25, -0.5}));
  EXPECT_EQ(r.intercept, 1.0);
  EXPECT_EQ(r.n_iter, 10u);
}

TEST(Logistic, RefusalsLeaveTheModelAlone) {
  LogisticModel m;
  // A recognisable value set beforehand: if a refused fit had already written to the model,
  // classes would differ afterwards.
  m.classes = {1, 2};
  EXPECT_THROW(logistic_fit(m, mv(kPair, 2, 1), std::vector<std::int32_t>{}), InputError);
  EXPECT_THROW(logistic_fit(m, mv(kPair, 2, 1), std::vector<std::int32_t>{1}), InputError);
  EXPECT_EQ(m.classes, (std::vector<std::int32_t>{1, 2}));
  EXPECT_THROW(logistic_predict_labels(LogisticModel{}, mv({1}, 1, 1)), InputError);
  // An unfitted model is refused only when there is a row to label; zero rows give an empty
  // result. The probability function does not throw in the same state but returns a row with no
  // entries.
  EXPECT_TRUE(logistic_predict_labels(LogisticModel{}, MatrixView{nullptr, 0, 1}).empty());
  EXPECT_TRUE(logistic_predict_proba(LogisticModel{}, mv({1}, 1, 1))[0].empty());
}

TEST(Logistic, PredictionRulesAndPoolCutOff) {
  LogisticModel two;
  two.classes = {0, 1};
  // A NaN weight makes the decision NaN, and a comparison with NaN is false, so the row falls to
  // the first class. A decision of exactly 0 goes to the second class instead.
  two.coef = {std::nan("")};
  EXPECT_EQ(logistic_predict_labels(two, mv({1}, 1, 1))[0], 0);
  LogisticModel three;
  three.classes = {2, 5, 8};
  three.class_coefs = {{1.0}, {1.0}, {0.0}};
  three.class_intercepts = {0.0, 0.0, 0.0};
  EXPECT_EQ(logistic_predict_labels(three, mv({1}, 1, 1))[0], 2);  // tie: the first class
  auto x = uniform(512 * 2, 4);
  LogisticModel m;
  m.classes = {0, 1};
  m.coef = {1.0, -1.0};
  auto pooled = logistic_predict_labels(m, mv(x, 512, 2));
  // The direct call over rows 0 to 512 must give the same labels as the full prediction, so how
  // the rows are divided cannot change a result.
  EXPECT_EQ(pooled, logistic_collect_class_predictions(m, mv(x, 512, 2), 0, 512));
  std::vector<std::int32_t> part(10);
  // The output is indexed from the start of the range, not of the matrix: part[0] receives row
  // 100. The end, 110, is exclusive, so ten slots are enough.
  logistic_predict_rows(m, mv(x, 512, 2), 100, 110, part);
  EXPECT_EQ(part, std::vector<std::int32_t>(pooled.begin() + 100, pooled.begin() + 110));
}

// With no stored steps there is no curvature to apply, and the two-loop recursion must hand back
// the gradient unscaled. For the sigmoid, exp(800) is beyond the range of a double, whose limit is
// near exp(709), yet the result at -800 has to be finite.
TEST(Logistic, TwoLoopWithoutHistoryIsTheGradient) {
  std::vector<double> g{1.0, -2.0};
  EXPECT_EQ(lbfgs_two_loop(g, {}, {}, {}), g);
  EXPECT_EQ(stable_sigmoid(0.0), 0.5);
  EXPECT_TRUE(std::isfinite(stable_sigmoid(-800.0)));
}

// ---------------------------------------------------------- SGD regressor

TEST(SgdRegressor, FirstUpdatesAndStepSchedule) {
  // Without an intercept a column in its own units (root mean square 1) is
  // stepped on as it is: the first update is eta0 * r * x.
  SgdRegressorModel m;
  m.max_iter = 1;
  // A negative tolerance keeps the stopping rule from cutting the run short.
  m.tol = -1.0;
  m.fit_intercept = false;
  sgd_regressor_fit(m, mv({1.0}, 1, 1), std::vector<double>{1.0});
  // Training starts from weight 0, so the residual is 1 and the step is 0.01 * 1 * 1. A penalty
  // would only shrink a zero weight, which is why alpha can keep its default here but is set to 0
  // in the two-row case below.
  EXPECT_DOUBLE_EQ(m.coef[0], 0.01);
  EXPECT_EQ(m.intercept, 0.0);
  EXPECT_EQ(m.n_iter, 1u);
  // With an intercept the targets are centred on their mean and a column of
  // equal values is set aside: one row is fitted at once, exactly.
  SgdRegressorModel one;
  one.max_iter = 1;
  one.tol = -1.0;
  sgd_regressor_fit(one, mv({1.0}, 1, 1), std::vector<double>{1.0});
  EXPECT_EQ(one.coef[0], 0.0);
  EXPECT_EQ(one.intercept, 1.0);
  // Second update uses eta0 / 2^(1/4).
  SgdRegressorModel two;
  two.max_iter = 1;
  two.alpha = 0.0;
  two.fit_intercept = false;
  sgd_regressor_fit(two, mv({1.0, 1.0}, 2, 1), std::vector<double>{1.0, 0.0});
  // Row one has target 1 and moves the weight from 0 to 0.01. Row two has target 0, so its
  // residual is 0.01, and the step 0.00841 * 0.01 is subtracted. The numbers depend on visiting
  // the rows in this order: with target 0 first, the weight would end at 0.00841.
  const double w1 = 0.01, r2v = w1 - 0.0, eta2 = 0.01 / std::sqrt(std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(eta2, 0.008408964152537146);
  EXPECT_DOUBLE_EQ(two.coef[0], w1 - eta2 * r2v);
}

TEST(SgdRegressor, LossesAtTheirBoundaries) {
  // |r| equal to epsilon: quadratic Huber branch, no gradient for the insensitive loss.
  for (auto loss : {SgdRegressorLoss::Huber, SgdRegressorLoss::EpsilonInsensitive}) {
    SgdRegressorModel m;
    m.loss = loss;
    m.epsilon = 0.5;
    m.alpha = 0.0;
    m.max_iter = 1;
    m.fit_intercept = false;  // the residual is then -y
    sgd_regressor_fit(m, mv({1.0}, 1, 1), std::vector<double>{0.5});
    // The starting prediction is 0, so |r| is 0.5, the same as epsilon. Huber then steps by 0.01 *
    // 0.5 = 0.005. The insensitive loss counts the boundary as inside its tube and leaves the
    // weight at 0; counted as outside, a slope of 1 would give 0.01.
    const double expect = loss == SgdRegressorLoss::Huber ? 0.01 * 0.5 : 0.0;
    EXPECT_DOUBLE_EQ(m.coef[0], expect);
  }
  // Names are case-sensitive and an unknown one does not throw: it falls back to squared error.
  EXPECT_EQ(sgd_regressor_loss_from_text("Huber"), SgdRegressorLoss::SquaredError);
  EXPECT_STREQ(sgd_regressor_loss_name(sgd_regressor_loss_from_text("nonsense")), "squared_error");
}

TEST(SgdRegressor, NoiselessProblemAndStoppingRules) {
  auto d = linear_problem(2000, 3, {0.5, -1.0, 2.0}, 0.25);
  SgdRegressorModel m;
  // Without a penalty nothing pulls the weights away from the true ones, so noiseless data can be
  // fitted almost perfectly.
  m.alpha = 0.0;
  m.tol = 1e-12;
  m.eta0 = 0.05;
  m.max_iter = 300;
  sgd_regressor_fit(m, d.view(), d.y);
  EXPECT_GT(r2(d.y, sgd_regressor_predict(m, d.view())), 0.9999);
  SgdRegressorModel none;
  none.max_iter = 0;
  sgd_regressor_fit(none, d.view(), d.y);
  EXPECT_EQ(none.coef, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(none.n_iter, 0u);
  // Both no rows and too few targets are refused, and the weights of the earlier fit stay as they
  // were.
  EXPECT_THROW(sgd_regressor_fit(none, MatrixView{nullptr, 0, 3}, {}), InputError);
  EXPECT_THROW(sgd_regressor_fit(none, d.view(), std::vector<double>(10)), InputError);
  EXPECT_EQ(none.coef, (std::vector<double>{0, 0, 0}));
}

// Above 100,000 rows the per-row path keeps training: a plain 5-feature
// linear problem of 2 * 10^5 rows is fitted to R^2 > 0.99.
TEST(SgdRegressor, LargeInputsConverge) {
  auto d = linear_problem(200000, 5, {1.0, -2.0, 0.5, 3.0, -1.5}, 0.5, 0.1);
  SgdRegressorModel m;
  sgd_regressor_fit(m, d.view(), d.y);
  EXPECT_GT(r2(d.y, sgd_regressor_predict(m, d.view())), 0.99);
  EXPECT_LT(m.n_iter, 1000u);
}

TEST(SgdRegressor, CheckpointEveryTenthEpoch) {
  auto d = linear_problem(100, 2, {1.0, 1.0}, 0.0, 0.5);
  MemoryCheckpoints store;
  SgdRegressorModel m;
  m.tol = -1.0;  // never stops early
  m.max_iter = 25;
  sgd_regressor_fit(m, d.view(), d.y, Checkpoint{&store, 1});
  EXPECT_EQ(store.saved_iterations, (std::vector<std::uint64_t>{10, 20}));
  // Two weights plus the intercept make three values. The entry is read after the fit has
  // finished, so the store counts the clear but keeps the entry, which the second fit below relies
  // on.
  EXPECT_EQ(store.entries[1].weights.size(), 3u);
  EXPECT_EQ(store.clears, 1);
  SgdRegressorModel r;
  r.tol = -1.0;
  r.max_iter = 25;
  sgd_regressor_fit(r, d.view(), d.y, Checkpoint{&store, 1});
  EXPECT_EQ(r.n_iter, 25u);  // continued after epoch 20
}

TEST(SgdRegressor, PredictionPathsAgree) {
  auto x = uniform(3000 * 3, 8);
  SgdRegressorModel m;
  // Two weights against three columns: the third column is ignored on both paths.
  m.coef = {1.0, 2.0};
  m.intercept = 0.5;
  auto big = sgd_regressor_predict(m, mv(x, 3000, 3));  // BLAS path, first two columns
  auto small = sgd_regressor_predict(m, mv(x, 10, 3));
  // The first ten rows are the same memory in both calls. A small tolerance is allowed because the
  // two paths may round their sums differently.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(big[i], small[i], 1e-14);
  EXPECT_EQ(sgd_regressor_predict(SgdRegressorModel{}, mv({1, 2}, 2, 1)), (std::vector<double>{0, 0}));
}

// ---------------------------------------------------------- SGD classifier

TEST(SgdClassifier, WorkedHingeExample) {
  SgdClassifierModel m;
  sgd_classifier_fit(m, mv(kPair, 2, 1), kPairLabels);
  EXPECT_EQ(m.n_iter, 2u);
  EXPECT_EQ(m.intercept, 0.0);
  // In the first epoch the rate is 1: one row takes the weight to 1, the other shrinks it by
  // 0.0001 and adds 1, giving 1.9999, while the intercept steps of +1 and -1 cancel. Two rows have
  // then been seen, so the next rate is 1 / (1 + 0.0001 * 2). Both margins now exceed 1, so the
  // second epoch only shrinks the weight, once per row, to about 1.9995.
  const double eta = 1.0 / 1.0002;
  EXPECT_NEAR(m.coef[0], 1.9999 * (1 - 0.0001 * eta) * (1 - 0.0001 * eta), 1e-12);
  EXPECT_EQ(sgd_classifier_predict(m, mv({0.0}, 1, 1))[0], 1);
}

// The generator advances its state in place, so the second value depends on the first. Row order
// in training is drawn from these values, and a change here would alter fitted weights.
TEST(SgdClassifier, BatchShuffleSeed) {
  std::uint64_t s = 0xDEADBEEFCAFEULL;
  EXPECT_EQ(linalg::xorshift_step(s), 0x9CA78DDC72E96AEBULL);
  EXPECT_EQ(linalg::xorshift_step(s), 0x1ACA819098F762FEULL);
}

TEST(SgdClassifier, EveryEpochVisitsTheRowsInAFreshOrder) {
  // Fisher-Yates from the end, one xorshift step per swap; the order carries
  // over and is shuffled again at the next epoch.
  std::vector<std::size_t> order{0, 1, 2, 3, 4};
  std::uint64_t state = 0xDEADBEEFCAFEULL;
  sgd_epoch_order(order, state);
  // The first draw, 0x9CA78DDC72E96AEB, leaves remainder 2 when divided by 5, so positions 4 and 2
  // are swapped and row 2 ends up last. The second leaves 2 when divided by 4, which puts row 4
  // just before it.
  EXPECT_EQ(order, (std::vector<std::size_t>{1, 3, 0, 4, 2}));
  sgd_epoch_order(order, state);
  EXPECT_EQ(order, (std::vector<std::size_t>{1, 2, 4, 0, 3}));
  std::vector<std::size_t> one{0};
  sgd_epoch_order(one, state);
  EXPECT_EQ(one, std::vector<std::size_t>{0});

  // The seed reaches small inputs too: the visiting order is not the input order.
  auto c = blobs(200, 3, 2);
  std::vector<double> t(c.n);
  for (std::size_t i = 0; i < c.n; ++i) t[i] = c.labels[i] > 0 ? 1.0 : -1.0;
  SgdBinaryParams a, b;
  a.max_iter = b.max_iter = 1;
  // Only the seed differs between the two runs, so a difference in weights can come from nothing
  // but the visiting order.
  b.seed = a.seed + 1;
  EXPECT_NE(sgd_binary_fit(c.view(), t, a).weights, sgd_binary_fit(c.view(), t, b).weights);
}

TEST(SgdClassifier, ClassSortedRowsTrainLikeMixedOnes) {
  // Overlapping classes, all of class -5 first: a fixed visiting order ends
  // every epoch on class 5 rows and drags the boundary into class -5. One
  // draw of the data can differ by SGD's own noise; over five draws the
  // sorted rows must train as well as the mixed ones.
  const std::size_t n = 600;
  double sorted_total = 0.0, mixed_total = 0.0;
  for (std::uint64_t seed = 3; seed < 8; ++seed) {
    Classification c{uniform(n * 2, seed), std::vector<std::int32_t>(n), n, 2};
    for (std::size_t i = 0; i < n; ++i) {
      const bool pos = i >= n / 2;
      c.labels[i] = pos ? 5 : -5;
      // Only the first column separates the classes; the second is noise.
      c.x[i * 2] += pos ? 0.8 : -0.8;
    }
    auto accuracy = [&](const SgdClassifierModel& m) {  // over the rows of c
      const auto pred = sgd_classifier_predict(m, c.view());
      std::size_t hit = 0;
      for (std::size_t i = 0; i < n; ++i) hit += pred[i] == c.labels[i];
      return static_cast<double>(hit) / static_cast<double>(n);
    };
    // The same rows interleaved (-5, 5, -5, ...).
    Classification mixed{std::vector<double>(n * 2), std::vector<std::int32_t>(n), n, 2};
    for (std::size_t i = 0; i < n; ++i) {
      // Even positions take rows from the first half and odd ones from the second: 0, 300, 1, 301
      // and so on. This needs an even n with the classes split exactly in the middle.
      const std::size_t src = i % 2 ? n / 2 + i / 2 : i / 2;
      mixed.x[i * 2] = c.x[src * 2];
      mixed.x[i * 2 + 1] = c.x[src * 2 + 1];
      mixed.labels[i] = c.labels[src];
    }
    SgdClassifierModel sorted_fit, mixed_fit;
    sgd_classifier_fit(sorted_fit, c.view(), c.labels);
    sgd_classifier_fit(mixed_fit, mixed.view(), mixed.labels);
    const double mixed_acc = accuracy(mixed_fit);  // scored on the same rows
    EXPECT_GT(mixed_acc, 0.82);
    // The bound for a single draw is loose, 0.08, because of the noise; the averages after the
    // loop are held to 0.02.
    EXPECT_NEAR(accuracy(sorted_fit), mixed_acc, 0.08);
    sorted_total += accuracy(sorted_fit);
    mixed_total += mixed_acc;
  }
  EXPECT_GT(mixed_total / 5.0, 0.85);
  EXPECT_NEAR(sorted_total / 5.0, mixed_total / 5.0, 0.02);
}

TEST(SgdClassifier, SeparableClassesAndLosses) {
  for (auto loss : {SgdClassifierLoss::Hinge, SgdClassifierLoss::LogLoss, SgdClassifierLoss::ModifiedHuber,
                    SgdClassifierLoss::SquaredHinge})
    for (int k : {2, 3}) {
      auto c = blobs(2500, 3, k);
      SgdClassifierModel m;
      m.loss = loss;
      // The squared hinge overshoots with a unit first step on rows this long.
      if (loss == SgdClassifierLoss::SquaredHinge) m.eta0 = 0.01;
      sgd_classifier_fit(m, c.view(), c.labels);
      EXPECT_EQ(sgd_classifier_predict(m, c.view()), c.labels) << int(loss) << " " << k;
      // Two classes need one decision value per row, 2500 in all; three classes need one per class
      // and row, 7500.
      EXPECT_EQ(sgd_classifier_decision_function(m, c.view()).size(), c.n * (k == 2 ? 1 : k));
    }
  EXPECT_EQ(sgd_classifier_loss_from_text("log"), SgdClassifierLoss::LogLoss);
  EXPECT_EQ(sgd_classifier_loss_from_text("Log_loss"), SgdClassifierLoss::Hinge);
}

TEST(SgdClassifier, RefusalsAndUnfittedModel) {
  SgdClassifierModel m;
  EXPECT_THROW(sgd_classifier_fit(m, mv(kPair, 2, 1), std::vector<std::int32_t>{}), InputError);
  EXPECT_THROW(sgd_classifier_fit(m, MatrixView{nullptr, 0, 1}, std::vector<std::int32_t>{1}), InputError);
  EXPECT_TRUE(m.classes.empty());
  // Predicting a label needs the class list and throws without it, whereas the decision function
  // has a plain answer for an unfitted model, 0 for each row.
  EXPECT_THROW(sgd_classifier_predict(m, mv({1}, 1, 1)), InputError);
  EXPECT_EQ(sgd_classifier_decision_function(m, mv({1, 2}, 2, 1)), (std::vector<double>{0, 0}));
}

// --------------------------------------------------------------- LinearSVC

TEST(LinearSvc, WorkedNewtonExample) {
  LinearSvcModel m;
  linear_svc_fit(m, mv(kPair, 2, 1), kPairLabels);
  ASSERT_EQ(m.coef.size(), 1u);
  // By symmetry the intercept is 0 and both margins equal w. With C = 1 the objective is w^2 / 2 +
  // 2 * (1 - w)^2; its slope w - 4 * (1 - w) is zero at w = 4 / 5.
  EXPECT_NEAR(m.coef[0][0], 0.8, 1e-12);
  EXPECT_NEAR(m.intercepts[0], 0.0, 1e-12);
  EXPECT_EQ(linear_svc_predict(m, mv({-0.1}, 1, 1))[0], 0);
  LinearSvcModel capped = m;
  capped.max_iter = 100;
  LinearSvcModel many = m;
  many.max_iter = 1000;
  linear_svc_fit(capped, mv(kPair, 2, 1), kPairLabels);
  linear_svc_fit(many, mv(kPair, 2, 1), kPairLabels);
  // A larger iteration limit must not change a solution that has already converged. Both copies
  // carry fitted weights, and refitting them must give identical bits.
  EXPECT_EQ(capped.coef, many.coef);
}

TEST(LinearSvc, SeparableClassesAndParallelBuild) {
  for (int k : {2, 3, 4}) {
    auto c = blobs(600, 4, k);
    LinearSvcModel m;
    linear_svc_fit(m, c.view(), c.labels);
    EXPECT_EQ(linear_svc_predict(m, c.view()), c.labels) << k;
  }
  auto c = blobs(4096, 3, 2);
  LinearSvcModel parallel;
  linear_svc_fit(parallel, c.view(), c.labels);
  std::vector<double> t(c.n);
  // The solver takes targets of 1 and -1, not labels, so label 5 is mapped by hand to the positive
  // side to match what the fit does.
  for (std::size_t i = 0; i < c.n; ++i) t[i] = c.labels[i] == 5 ? 1.0 : -1.0;
  auto serial = svm_l2_newton_solve(c.view(), t, 1.0, 1000, 1e-4, true, false);
  // The tolerance leaves room for sums that are added up in a different order.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(parallel.coef[0][j], serial.w[j], 1e-9);
}

TEST(LinearSvc, EdgeRules) {
  LinearSvcModel zero;
  zero.max_iter = 0;
  linear_svc_fit(zero, mv({0, 1, 2}, 3, 1), std::vector<std::int32_t>{0, 1, 2});
  // With zero weights all three decisions tie, and a tie among several classes goes to the first.
  // In the two-class case below a decision of 0 goes to the larger label, so the answer there is 1
  // even at -5.
  EXPECT_EQ(linear_svc_predict(zero, mv({5}, 1, 1))[0], 0);
  zero.C = 0.0;
  zero.max_iter = 10;
  linear_svc_fit(zero, mv(kPair, 2, 1), kPairLabels);
  EXPECT_EQ(zero.coef[0], std::vector<double>{0.0});
  EXPECT_EQ(linear_svc_predict(zero, mv({-5}, 1, 1))[0], 1);
  EXPECT_THROW(linear_svc_fit(zero, mv(kPair, 2, 1), std::vector<std::int32_t>{}), InputError);
  EXPECT_TRUE(linear_svc_decision_function(LinearSvcModel{}, mv({1}, 1, 1)).empty());
  EXPECT_THROW(linear_svc_predict(LinearSvcModel{}, mv({1}, 1, 1)), InputError);
}

// --------------------------------------------------------------- LinearSVR

TEST(LinearSvr, NoiselessRecoveryAndDeterminism) {
  auto d = linear_problem(300, 3, {1.0, -0.5, 2.0}, 0.5);
  LinearSvrModel m;
  // With no tube and a large C the penalty hardly counts, so the fit approaches plain recovery of
  // the true weights.
  m.epsilon = 0.0;
  m.C = 100.0;
  m.tol = 1e-10;
  m.max_iter = 5000;
  linear_svr_fit(m, d.view(), d.y);
  EXPECT_GT(r2(d.y, linear_svr_predict(m, d.view())), 0.999999);
  // The copy starts out with fitted weights; exact equality shows that they do not influence the
  // new fit.
  LinearSvrModel again = m;
  linear_svr_fit(again, d.view(), d.y);
  EXPECT_EQ(again.coef, m.coef);
}

TEST(LinearSvr, EdgeRules) {
  LinearSvrModel m;
  m.max_iter = 0;
  linear_svr_fit(m, mv({1, 2}, 2, 1), std::vector<double>{1, 2});
  EXPECT_EQ(m.coef, std::vector<double>{0.0});
  LinearSvrModel inside;
  inside.epsilon = 1.0;
  // At zero weights both residuals, 0.5 in size, lie within the tube of 1. The loss is then
  // already 0 and the penalty is smallest, so nothing moves.
  linear_svr_fit(inside, mv({1, 2}, 2, 1), std::vector<double>{0.5, -0.5});
  EXPECT_EQ(inside.coef, std::vector<double>{0.0});
  EXPECT_EQ(inside.intercept, 0.0);
  LinearSvrModel bad;
  bad.C = -1.0;
  bad.coef = {9.0};
  EXPECT_THROW(linear_svr_fit(bad, mv({1, 2}, 2, 1), std::vector<double>{5, 7}), InputError);
  // The negative C is rejected before the model is written to, so the earlier weight survives.
  EXPECT_EQ(bad.coef, std::vector<double>{9.0});
  auto x = uniform(512 * 2, 6);
  LinearSvrModel p;
  p.coef = {0.5, 0.25};
  p.intercept = 1.0;
  auto pooled = linear_svr_predict(p, mv(x, 512, 2));
  // Exact equality is required: each row's value must not depend on how the rows are shared out.
  EXPECT_EQ(pooled, linear_svr_collect_values(p, mv(x, 512, 2), 0, 512));
}
