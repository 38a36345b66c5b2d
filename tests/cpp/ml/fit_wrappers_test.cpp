/*
 * Exercises the layer around the linear model fits: parameter texts, fit fingerprints, input
 * checks, checkpoint resumption and scores. A parameter text feeds the fingerprint, and the
 * fingerprint decides whether a saved checkpoint belongs to the fit being run. The checkpoint
 * tests share one store reached through free functions, so they use a fixed id and clear it when
 * done.
 */
#include "fixtures.hpp"
#include "ml/cache/checkpoint.hpp"
#include "ml/linear/fit_wrappers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zq::ml;
using namespace zq::ml::linear;
using namespace zq::ml::fixtures;

// Whole numbers print without a decimal point, small ones without an exponent, and negative zero
// keeps its sign. These texts enter the fingerprint, so a change in form also changes
// fingerprints.
TEST(FitWrappers, ReprNumberForm) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ridge_repr(1.0), "Ridge(alpha=1)");
  EXPECT_EQ(ridge_repr(0.5), "Ridge(alpha=0.5)");
  EXPECT_EQ(ridge_repr(1e-10), "Ridge(alpha=0.0000000001)");
  EXPECT_EQ(ridge_classifier_repr(2.0), "RidgeClassifier(alpha=2)");
  EXPECT_EQ(elastic_net_repr(0.1, 0.25), "ElasticNet(alpha=0.1, l1_ratio=0.25)");
  EXPECT_EQ(lasso_repr(-0.0), "Lasso(alpha=-0)");
  EXPECT_EQ(logistic_regression_repr(1e-5), "LogisticRegression(C=0.00001)");
  EXPECT_EQ(linear_svc_repr(nan), "LinearSVC(C=NaN)");
  EXPECT_EQ(linear_svr_repr(-inf), "LinearSVR(C=-inf)");
}

TEST(FitWrappers, FingerprintReadsEveryValueAndTheFixedTexts) {
  auto a = linear_problem(20, 2, {1, 2}, 0.0);
  auto b = a;
  const auto fa = fit_fingerprint("PyRidge.fit", ridge_repr(1.0), a.view(), a.y);
  // b holds equal values in its own memory, so the match shows that contents count and not
  // addresses.
  EXPECT_EQ(fa, fit_fingerprint("PyRidge.fit", ridge_repr(1.0), b.view(), b.y));
  EXPECT_NE(fa, fit_fingerprint("PyRidge.fit", ridge_repr(2.0), a.view(), a.y));
  // With two columns, index 20 is row 10, column 0.
  b.x[20] += 1.0;  // a middle value
  EXPECT_NE(fa, fit_fingerprint("PyRidge.fit", ridge_repr(1.0), b.view(), b.y));
  b = a;
  b.y[10] += 1.0;
  EXPECT_NE(fa, fit_fingerprint("PyRidge.fit", ridge_repr(1.0), b.view(), b.y));
  std::vector<std::int32_t> labels{1, 2, 3};
  EXPECT_NE(fit_fingerprint("PyLinearSVC.fit", linear_svc_repr(1), a.view(), labels),
            fit_fingerprint("PyLinearSVC.fit", linear_svc_repr(1), a.view(), std::vector<std::int32_t>{1, 2, 4}));
}

TEST(FitWrappers, RefuseBeforeAnyStateChanges) {
  auto d = linear_problem(10, 2, {1, 2}, 0.0);
  OlsModel ols{{5.0, 5.0}, 1.0, true};
  // Nine targets for ten rows must be refused while the old coefficients stay in place.
  EXPECT_THROW(tracked_ols_fit(ols, d.view(), std::span<const double>(d.y.data(), 9)), InputError);
  EXPECT_EQ(ols.coef, (std::vector<double>{5.0, 5.0}));
  LogisticModel lr;
  lr.classes = {7};
  EXPECT_THROW(tracked_logistic_fit(lr, d.view(), std::vector<std::int32_t>{}, std::nullopt), InputError);
  EXPECT_EQ(lr.classes, std::vector<std::int32_t>{7});
  SgdRegressorModel sgd;
  EXPECT_THROW(tracked_sgd_regressor_fit(sgd, linalg::MatrixView{nullptr, 0, 2}, {}, 3), InputError);
  try {
    RidgeClassifierModel rc;
    tracked_ridge_classifier_fit(rc, d.view(), std::vector<std::int32_t>{});
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), kNoLabels);
  }
}

TEST(FitWrappers, GivenCheckpointIdResumesOnlyTheSameFit) {
  auto d = linear_problem(200, 3, {1, 2, 3}, 0.0, 0.5, 11);
  ElasticNetModel m;
  m.fit_intercept = false;
  m.max_iter = 10;
  // This must equal the fingerprint the wrapper computes for itself, or the resume below would not
  // happen. The intercept flag and max_iter are therefore set on the model first.
  const auto fp =
      fit_fingerprint("ElasticNet.fit", checkpoint_params_text(elastic_net_repr(m.alpha, m.l1_ratio), m), d.view(), d.y);
  const std::vector<double> stored{0.25, 0.5, 0.75};
  // A checkpoint at max_iter: the fit resumes there, runs no sweep and keeps the weights.
  cache::checkpoint_save(777001, fp, stored, 10);
  tracked_elastic_net_fit(m, d.view(), d.y, 777001);
  // The stored weights are not a solution of this problem, so finding them unchanged shows that no
  // sweep ran.
  EXPECT_EQ(m.coef, stored);
  // The fit cleared the entry: the same call now starts from zero.
  tracked_elastic_net_fit(m, d.view(), d.y, 777001);
  EXPECT_NE(m.coef, stored);
  // Another fit (other alpha) never takes weights saved for this one.
  cache::checkpoint_save(777001, fp, stored, 10);
  // The checkpoint still carries m's fingerprint, while alpha 0.5 gives this model a different one
  // under the same id.
  ElasticNetModel other = m;
  other.alpha = 0.5;
  tracked_elastic_net_fit(other, d.view(), d.y, 777001);
  EXPECT_NE(other.coef, stored);
  // Nor does one with another intercept rule: it would resume at the stored
  // iteration count with weights of another model.
  cache::checkpoint_save(777001, fp, stored, 10);
  ElasticNetModel centred = m;
  centred.fit_intercept = true;
  tracked_elastic_net_fit(centred, d.view(), d.y, 777001);
  EXPECT_NE(centred.coef, stored);
  // Leaves no entry behind under this id, whatever the mismatched fits did with it.
  cache::checkpoint_clear(777001);
  // Without an id nothing is saved.
  const auto before = cache::checkpoint_list_ids().size();
  LogisticModel lr;
  tracked_logistic_fit(lr, d.view(), std::vector<std::int32_t>(200, 1), std::nullopt);
  // Compared with the count taken before the fit, not with zero, so entries from elsewhere do not
  // matter.
  EXPECT_EQ(cache::checkpoint_list_ids().size(), before);
}

TEST(FitWrappers, Scores) {
  std::vector<double> y{1, 2, 3, 100, 100}, p{1, 2, 4};
  // The mean of 1, 2, 3 is 2, the squared error is 1 and the total is 2, giving 1 - 1/2 = 0.5. The
  // two values of 100 have no prediction and do not count.
  EXPECT_DOUBLE_EQ(r2_score_leading(p, y), 0.5);  // first three pairs, their own mean
  // Constant targets have zero spread, so the score is defined as 0 instead of dividing by zero.
  EXPECT_EQ(r2_score_leading(p, std::vector<double>{2, 2, 2}), 0.0);
  EXPECT_EQ(r2_score_leading({}, {}), 0.0);
  // Two pairs exist and one matches. The third label has no partner and does not lower the score.
  EXPECT_DOUBLE_EQ(accuracy_leading(std::vector<std::int32_t>{1, 2, 3}, std::vector<std::int32_t>{1, 0}), 0.5);
  EXPECT_EQ(accuracy_leading({}, std::vector<std::int32_t>{1}), 0.0);
}
