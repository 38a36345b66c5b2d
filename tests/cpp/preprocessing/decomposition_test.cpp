/*
 * Checks PCA, truncated SVD and the isolation forest on small matrices that are either written by
 * hand or drawn from a fixed seed. Data is a flat row-major vector, wrapped with its row and
 * column counts before each call. A model is a plain struct: the test sets its parameters, a fit
 * or run call fills in the learned fields, and transform or scoring calls then read them, so
 * fitting has to come first. Repeatability tests run with the default thread count, then again
 * under a one-thread cap, and demand exactly equal doubles.
 */
#include "ml/anomaly/isolation_forest.hpp"
#include "ml/decomposition/pca.hpp"
#include "ml/decomposition/truncated_svd.hpp"
#include "ml/linalg/random.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::ml {
namespace {

using Vec = std::vector<double>;
// Passes on the vector's data pointer, and nothing here checks n * d against its length. Tests
// that pass a deliberately wrong column count therefore lower the row count to stay inside the
// buffer.
linalg::MatrixView view(const Vec& v, std::size_t n, std::size_t d) { return {v.data(), n, d}; }

// Uniform values in [-0.5, 0.5): the shift keeps the top 53 bits, which a double holds exactly,
// and 0x1p-53 scales them to [0, 1). The seed is a by-value copy, so equal seeds give equal data.
Vec noise(std::size_t n, std::uint64_t seed) {
  Vec v(n);
  for (double& x : v) x = static_cast<double>(linalg::splitmix_step(seed) >> 11) * 0x1p-53 - 0.5;
  return v;
}

// Rows with distinct variances per column and some correlation.
Vec correlated(std::size_t n, std::size_t d, std::uint64_t seed) {
  Vec z = noise(n * d, seed), x(n * d);
  // With d = 3 the columns scale the noise by 3, 2 and 1, later columns add half of column 0's
  // noise, and the offsets are 0, 3 and 6, so centring matters.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < d; ++j)
      x[i * d + j] = z[i * d + j] * static_cast<double>(d - j) + (j > 0 ? 0.5 * z[i * d] : 0.0) + 3.0 * j;
  return x;
}

using decomposition::PcaSolver;

TEST(Pca, SolverChoice) {
  EXPECT_EQ(decomposition::pca_choose_solver("auto", 100, 3, 2), PcaSolver::Covariance);
  EXPECT_EQ(decomposition::pca_choose_solver("auto", 5, 3, 2), PcaSolver::Full);
  // Asking for the covariance solver does not force it: with 5 rows the full solver is still
  // chosen, whereas "randomized" is honoured even at this size.
  EXPECT_EQ(decomposition::pca_choose_solver("covariance_eigh", 5, 3, 2), PcaSolver::Full);
  EXPECT_EQ(decomposition::pca_choose_solver("Full", 5, 3, 2), PcaSolver::Full);
  EXPECT_EQ(decomposition::pca_choose_solver("auto", 1000, 200, 10), PcaSolver::Randomized);
  EXPECT_EQ(decomposition::pca_choose_solver("randomized", 5, 3, 2), PcaSolver::Randomized);
}

TEST(Pca, CovarianceSolverGivesUnitEigenvectorsAndWhitensToUnitVariance) {
  const std::size_t n = 100, d = 3;
  const Vec x = correlated(n, d, 3);
  decomposition::Pca p;
  p.whiten = true;
  const Vec t = decomposition::pca_fit_transform(p, view(x, n, d));
  ASSERT_EQ(p.explained_variance.size(), 2u);
  EXPECT_GT(p.explained_variance[0], p.explained_variance[1]);
  for (std::size_t c = 0; c < 2; ++c) {
    double norm = 0.0, mean = 0.0, var = 0.0;
    for (std::size_t j = 0; j < d; ++j) norm += p.components[c * d + j] * p.components[c * d + j];
    EXPECT_NEAR(norm, 1.0, 1e-12);
    for (std::size_t i = 0; i < n; ++i) mean += t[i * 2 + c] / n;
    // The divisor must be n - 1 to match the whitening; dividing by n would give 0.99 here, far
    // outside the tolerance.
    for (std::size_t i = 0; i < n; ++i) var += (t[i * 2 + c] - mean) * (t[i * 2 + c] - mean) / (n - 1);
    EXPECT_NEAR(var, 1.0, 1e-9);
  }
  // With whiten, inverse_transform undoes the scale: k = d gives X back.
  decomposition::Pca full;
  full.n_components = 3;
  full.whiten = true;
  const Vec z = decomposition::pca_fit_transform(full, view(x, n, d));
  const Vec back = decomposition::pca_inverse_transform(full, view(z, n, 3));
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(back[i], x[i], 1e-9);
  EXPECT_THROW(decomposition::pca_inverse_transform(full, view(z, n / 2, 2)), InputError);
  EXPECT_THROW(decomposition::pca_transform(full, view(x, n / 4, 4)), InputError);
}

TEST(Pca, FullSolverAndDegenerateShapes) {
  const Vec x = correlated(6, 4, 5);
  decomposition::Pca p;
  // Ten components are requested, but a 6 x 4 matrix has at most min(6, 4) = 4. Keeping all four
  // is also why the variance ratios below sum to 1.
  p.n_components = 10;
  decomposition::pca_fit(p, view(x, 6, 4));  // 6 < 16: the full solver
  EXPECT_EQ(p.singular_values.size(), 4u);
  EXPECT_EQ(decomposition::pca_kept(p), 4u);
  double ratio = 0.0;
  for (double r : p.explained_variance_ratio) ratio += r;
  EXPECT_NEAR(ratio, 1.0, 1e-6);

  // One centred row is all zeros, so the total variance is zero; the ratio must come out as 0, not
  // NaN.
  decomposition::Pca one;
  const Vec row{1, 2, 3};
  decomposition::pca_fit(one, view(row, 1, 3));
  EXPECT_EQ(one.singular_values, Vec{0.0});
  EXPECT_EQ(one.explained_variance_ratio, Vec{0.0});

  // Keeping no components is valid: the fit still learns the four column means, and transform
  // returns an empty vector.
  decomposition::Pca none;
  none.n_components = 0;
  decomposition::pca_fit(none, view(x, 6, 4));
  EXPECT_TRUE(none.components.empty());
  EXPECT_EQ(none.mean.size(), 4u);
  EXPECT_TRUE(decomposition::pca_transform(none, view(x, 6, 4)).empty());
}

TEST(Pca, RandomizedSolverIsTheSameOnOneThread) {
  const std::size_t n = 1200, d = 220;
  const Vec x = correlated(n, d, 9);
  auto run = [&] {
    decomposition::Pca p;
    p.n_components = 5;
    Vec t = decomposition::pca_fit_transform(p, view(x, n, d));
    // Appending the variances lets one vector comparison cover both the scores and the fitted
    // model.
    t.insert(t.end(), p.explained_variance.begin(), p.explained_variance.end());
    return t;
  };
  const Vec pooled = run();
  // The cap lasts until this object is destroyed, so the pooled run has to come before it.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(run(), pooled);
}

// The data is not centred. For diag(3, 4) the larger value belongs to column 1, so the first
// component is (0, 1); the variances are 16 and 9 over n - 1 = 1, and the ratios 16/25 and 9/25.
TEST(TruncatedSvd, DiagonalAndTies) {
  decomposition::TruncatedSvd s;
  const Vec x{3, 0, 0, 4};
  decomposition::truncated_svd_fit(s, view(x, 2, 2));
  EXPECT_EQ(s.components, (Vec{0, 1, 1, 0}));
  EXPECT_EQ(s.singular_values, (Vec{4, 3}));
  EXPECT_EQ(s.explained_variance, (Vec{16, 9}));
  EXPECT_EQ(s.explained_variance_ratio, (Vec{0.64, 0.36}));
  EXPECT_EQ(decomposition::truncated_svd_transform(s, view(x, 2, 2)), (Vec{0, 3, 4, 0}));
  EXPECT_THROW(decomposition::truncated_svd_transform(s, view(x, 1, 4)), InputError);

  // Equal singular values keep column order. Reusing the same struct also shows that a new fit
  // replaces the old results.
  const Vec eye{1, 0, 0, 1};
  decomposition::truncated_svd_fit(s, view(eye, 2, 2));
  EXPECT_EQ(s.components, (Vec{1, 0, 0, 1}));
  EXPECT_EQ(s.explained_variance_ratio, (Vec{0.5, 0.5}));

  // With one row n - 1 is 0, so the variance is 25/0 = infinity and its ratio infinity/infinity =
  // NaN, unlike PCA's zeros.
  const Vec single{3, 4};
  decomposition::truncated_svd_fit(s, view(single, 1, 2));
  ASSERT_EQ(s.singular_values.size(), 1u);
  EXPECT_NEAR(s.singular_values[0], 5.0, 1e-12);
  EXPECT_TRUE(std::isinf(s.explained_variance[0]));
  EXPECT_TRUE(std::isnan(s.explained_variance_ratio[0]));
}

// ------------------------------------------------------------ isolation forest

using anomaly::IsolationForestModel;

TEST(IsolationForest, PathLengthConstants) {
  EXPECT_EQ(anomaly::average_path_length(1), 0.0);
  EXPECT_EQ(anomaly::average_path_length(2), 1.0);
  // The tolerance pins the logarithmic estimate of the harmonic number: 2 * (ln 255 + 0.5772) - 2
  // * 255/256 = 10.2448, while the exact sum would give about 10.2487.
  EXPECT_NEAR(anomaly::average_path_length(256), 10.2448, 1e-4);
  std::uint64_t s = 0;
  const std::uint64_t first = anomaly::splitmix64_chain_next(s);
  EXPECT_EQ(s, first);  // the draw is the next state
}

TEST(IsolationForest, SingleRowScoresMinusHalf) {
  IsolationForestModel m;
  m.n_estimators = 10;
  const Vec x{4.0, 2.0};
  anomaly::isolation_forest_run(m, view(x, 1, 2));
  EXPECT_EQ(m.subsample_size, 2u);
  EXPECT_EQ(m.trees[0].depth_limit, 1);
  EXPECT_EQ(m.trees[0].nodes.size(), 1u);
  const double score = anomaly::isolation_tree_path_length(m, view(x, 1, 2), 0, anomaly::isolation_forest_c_psi(m));
  // The score is -2^(-path / c); a mean path equal to c(2) = 1 gives -0.5. It ties with the
  // threshold, and a tie gets label 1.
  EXPECT_EQ(score, -0.5);
  EXPECT_EQ(m.threshold, -0.5);
  EXPECT_EQ(anomaly::isolation_label(m, score), 1);
}

TEST(IsolationForest, OutlierScoresLowestAndSeedsRepeat) {
  Vec x(100, 0.0);
  x[37] = 100.0;
  auto run = [&](std::uint64_t seed) {
    IsolationForestModel m;
    m.n_estimators = 100;
    m.max_samples = 100;
    m.seed = seed;
    anomaly::isolation_forest_run(m, view(x, 100, 1));
    const double c = anomaly::isolation_forest_c_psi(m);
    Vec scores;
    for (std::size_t i = 0; i < 100; ++i) scores.push_back(anomaly::isolation_tree_path_length(m, view(x, 100, 1), i, c));
    scores.push_back(m.threshold);
    return scores;
  };
  const Vec a = run(42);
  // The last element is the threshold, not a score, so the search stops before it.
  EXPECT_EQ(std::min_element(a.begin(), a.end() - 1) - a.begin(), 37);
  EXPECT_EQ(run(42), a);
  EXPECT_NE(run(43), a);
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(run(42), a);
}

TEST(IsolationForest, ThresholdFromContamination) {
  const Vec x = noise(1000 * 2, 11);
  struct Case {
    double contamination;
    std::size_t rank;  // position of the threshold among the sorted scores
  };
  // The threshold is an actual score, not an interpolated one, hence the exact comparison. Among
  // 1000 sorted scores, 0.1 picks index 99, a negative contamination acts like 0, and 1.0 stops at
  // 998 instead of 999.
  for (const Case c : {Case{0.1, 99}, Case{0.0, 0}, Case{-1.0, 0}, Case{1.0, 998}}) {
    IsolationForestModel m;
    m.n_estimators = 20;
    m.contamination = c.contamination;
    anomaly::isolation_forest_run(m, view(x, 1000, 2));
    const double cp = anomaly::isolation_forest_c_psi(m);
    Vec scores;
    for (std::size_t i = 0; i < 1000; ++i) scores.push_back(anomaly::isolation_tree_path_length(m, view(x, 1000, 2), i, cp));
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(m.threshold, scores[c.rank]) << c.contamination;
  }
  IsolationForestModel m;
  const Vec none;
  EXPECT_THROW(anomaly::isolation_forest_run(m, view(none, 3, 0)), InputError);
  // Zero trees is not an error, unlike zero columns: the run completes and leaves a NaN threshold.
  m.n_estimators = 0;
  anomaly::isolation_forest_run(m, view(x, 10, 2));
  EXPECT_TRUE(std::isnan(m.threshold));
}

}  // namespace
}  // namespace zq::ml
