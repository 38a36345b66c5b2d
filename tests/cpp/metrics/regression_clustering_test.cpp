/*
 * Checks regression and clustering metric cores against answers worked out by hand, and checks the
 * inputs they refuse. The regression half feeds tables of targets and predictions through
 * std::function wrappers, so one loop covers metrics whose signatures differ. The clustering half
 * compares pairs of labelings, then scores points under a labeling, where degenerate partitions
 * have fixed results instead of errors. Refused input is expected as MetricInputError. Two tests
 * compare doubles exactly: one against a brute-force pair count, the other against repeated runs
 * on the same data.
 */
#include "ml/metrics/clustering/clustering.hpp"
#include "ml/metrics/regression/regression.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace zq::ml::metrics;
using V = std::vector<int64_t>;
using D = std::vector<double>;

namespace {
// A metric with a third parameter is wrapped in a lambda that binds it, so the table only needs
// two-argument calls.
struct RegCase {
  const char* name;
  std::function<double(Targets, Targets)> score;
  D t, p;
  double expected;
};
}  // namespace

TEST(Regression, WorkedExamples) {
  // With p = e - 1, log(1 + p) is exactly the unit error, so the msle row averages 0 and 1 to 0.5.
  const double e = std::exp(1.0);
  // For "r2 offset" the residuals sum to 3 when squared and the targets vary by 2 around their
  // mean, so 1 - 3/2 = -0.5; explained variance ignores the constant shift and gives 1. Pinball at
  // 0.9 charges 0.9 * 2 = 1.8 for predicting 2 too low and 0.1 * 2 = 0.2 for 2 too high. The "mape
  // zero" result is 2^52, the reciprocal of the double epsilon: large but finite.
  const RegCase cases[] = {
      {"r2 constant", r2_score_core, {2, 2, 2}, {1, 5, 3}, 0.0},
      {"ev constant", explained_variance_score_core, {2, 2}, {1, 5}, 0.0},
      {"ev offset", explained_variance_score_core, {1, 2, 3}, {2, 3, 4}, 1.0},
      {"r2 offset", r2_score_core, {1, 2, 3}, {2, 3, 4}, -0.5},
      {"r2 perfect", r2_score_core, {1, 2, 4}, {1, 2, 4}, 1.0},
      {"d2 perfect", d2_absolute_error_score_core, {1, 2, 4}, {1, 2, 4}, 1.0},
      {"median even", median_absolute_error_core, {1, 4, 2, 3}, {0, 0, 0, 0}, 2.5},
      {"median odd", median_absolute_error_core, {5, 1, 3}, {0, 0, 0}, 3.0},
      {"msle", mean_squared_log_error_core, {0, 0}, {0, e - 1}, 0.5},
      {"msle above -1", mean_squared_log_error_core, {-0.5}, {0}, std::log(0.5) * std::log(0.5)},
      {"pinball 0.9 under", [](Targets t, Targets p) { return mean_pinball_loss_core(t, p, 0.9); }, {10}, {8}, 1.8},
      {"pinball 0.9 over", [](Targets t, Targets p) { return mean_pinball_loss_core(t, p, 0.9); }, {10}, {12}, 0.2},
      {"pinball half mae", [](Targets t, Targets p) { return mean_pinball_loss_core(t, p, 0.5); }, {1, 5}, {3, 2}, 1.25},
      {"mape zero", mean_absolute_percentage_error_core, {0}, {1}, 4503599627370496.0},
      {"mape", mean_absolute_percentage_error_core, {100}, {110}, 0.1},
      {"max error", max_error_core, {1, 5, 3}, {2, 0, 3}, 5.0},
      {"rmse", root_mean_squared_error_core, {0, 0}, {3, 4}, std::sqrt(12.5)},
      // Finite values that overflow keep their result.
      {"mse overflow", mean_squared_error_core, {1e200}, {-1e200}, INFINITY},
  };
  for (const RegCase& c : cases) {
    // Infinity minus infinity is NaN, so a tolerance on the difference cannot express this match.
    if (std::isinf(c.expected)) EXPECT_EQ(c.score(c.t, c.p), c.expected) << c.name;
    else EXPECT_NEAR(c.score(c.t, c.p), c.expected, 1e-12) << c.name;
  }
}

// Every regression metric refuses unequal lengths, no sample and NaN or
// infinity on either side, naming the argument.
TEST(Regression, RefusesWhatItCannotScore) {
  const std::function<double(Targets, Targets)> cores[] = {
      mean_squared_error_core, root_mean_squared_error_core, mean_absolute_error_core, r2_score_core,
      explained_variance_score_core, median_absolute_error_core, mean_squared_log_error_core,
      root_mean_squared_log_error_core, mean_absolute_percentage_error_core, max_error_core,
      d2_absolute_error_score_core, [](Targets t, Targets p) { return mean_pinball_loss_core(t, p, 0.5); }};
  const double nan = std::nan("");
  struct Refusal {
    D t, p;
    const char* says;
  };
  // The lengths in the first message are in the order y_true, y_pred. Each later row has a single
  // kind of fault, so its text is unambiguous.
  const Refusal refusals[] = {
      {{1, 2, 3, 4}, {1, 2, 3}, "y_true and y_pred: inconsistent numbers of samples: [4, 3]"},
      {{}, {}, "y_true is empty: a metric needs at least one sample"},
      {{1, 2, 3}, {1, nan, 3}, "y_pred contains NaN at index 1"},
      {{2, 2, nan}, {1, 2, 3}, "y_true contains NaN at index 2"},
      {{1, 2}, {1, INFINITY}, "y_pred contains infinity at index 1"},
  };
  for (size_t i = 0; i < std::size(cores); ++i)
    for (const Refusal& r : refusals) {
      // A plain EXPECT_THROW would not compare the text, and the text must name the right argument
      // and index.
      try {
        cores[i](r.t, r.p);
        ADD_FAILURE() << "metric " << i << " scored: " << r.says;
      } catch (const MetricInputError& e) {
        EXPECT_STREQ(e.what(), r.says) << "metric " << i;
      }
    }
  // The logarithm of 1 + y needs y above -1: -1 itself is refused, while -0.5 is scored in the
  // table above.
  EXPECT_THROW(mean_squared_log_error_core(D{-1, 0}, D{0, 0}), MetricInputError);
  EXPECT_THROW(mean_squared_log_error_core(D{0}, D{-2}), MetricInputError);
  EXPECT_THROW(mean_pinball_loss_core(D{1}, D{2}, 1.5), MetricInputError);
}

namespace {
struct PartitionCase {
  V t, p;
  double h, c, v, nmi, ari, fmi;
};
}  // namespace

TEST(Clustering, PartitionComparisons) {
  const double third = 1.0 / std::sqrt(3.0), half = 1.0 / std::sqrt(2.0);
  // For {0,0,1,2} against {0,0,1,1}, the true entropy is 1.5 ln 2, of which 0.5 ln 2 remains once
  // the prediction is known, so homogeneity is 2/3 and v is 0.8. One pair is together in both, out
  // of 1 true and 2 predicted pairs: fmi is 1/sqrt(2) and ari is (1 - 1/3) / (1.5 - 1/3) = 4/7.
  // The last row has labels that need 64 bits: cut to 32 bits, 2^40 would become 0 and merge the
  // two true clusters.
  const PartitionCase cases[] = {
      {{0, 0, 1, 1}, {0, 0, 1, 1}, 1, 1, 1, 1, 1, 1},
      {{0, 0, 1, 1}, {1, 1, 0, 0}, 1, 1, 1, 1, 1, 1},
      {{0, 0, 1, 1}, {0, 1, 0, 1}, 0, 0, 0, 0, -0.5, 0},
      {{0, 0, 1, 1}, {0, 0, 0, 0}, 0, 1, 0, 0, 0, third},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 1, 1, 1, 0, 0, 1},
      {{0, 1, 2, 3}, {0, 1, 2, 3}, 1, 1, 1, 1, 0, 0},
      {{0, 0, 1, 2}, {0, 0, 1, 1}, 2.0 / 3.0, 1, 0.8, 0.8164965809277261, 4.0 / 7.0, half},
      {{5}, {5}, 1, 1, 1, 0, 0, 0},
      {{int64_t{1} << 40, int64_t{1} << 40, 0, 0}, {(int64_t{1} << 40) + 1, (int64_t{1} << 40) + 1, 3, 3}, 1, 1, 1, 1, 1, 1},
  };
  for (const PartitionCase& c : cases) {
    auto [h, comp] = clustering_homogeneity_completeness(c.t, c.p);
    EXPECT_NEAR(h, c.h, 1e-12);
    EXPECT_NEAR(comp, c.c, 1e-12);
    // Takes the computed pair, not the expected one, so it also covers how the two functions
    // chain.
    EXPECT_NEAR(v_measure_from(h, comp), c.v, 1e-12);
    EXPECT_NEAR(normalized_mutual_info_score_core(c.t, c.p), c.nmi, 1e-12);
    EXPECT_NEAR(adjusted_rand_score_core(c.t, c.p), c.ari, 1e-12);
    EXPECT_NEAR(fowlkes_mallows_score_core(c.t, c.p), c.fmi, 1e-12);
  }
  EXPECT_THROW(adjusted_rand_score_core(V{0, 0, 1, 7}, V{0, 0, 1}), MetricInputError);
  EXPECT_THROW(clustering_homogeneity_completeness(V{}, V{}), MetricInputError);
}

TEST(Clustering, FowlkesMallowsMatchesThePairLoop) {
  // Wide label values force the sorted (sparse) contingency path.
  std::mt19937 gen(7);
  for (int32_t spread : {3, 2000000000}) {
    V t(300), p(300);
    for (size_t i = 0; i < t.size(); ++i) {
      t[i] = static_cast<int32_t>(gen() % 5) * (spread / 3);
      p[i] = static_cast<int32_t>(gen() % 7) * (spread / 3) - 4;
    }
    // Counts over all 44850 pairs: together in both, only in t, only in p.
    uint64_t tp = 0, fn = 0, fp = 0;
    for (size_t i = 0; i < t.size(); ++i)
      for (size_t j = i + 1; j < t.size(); ++j) {
        const bool a = t[i] == t[j], b = p[i] == p[j];
        tp += a && b;
        fn += a && !b;
        fp += !a && b;
      }
    // The comparison below is exact, so the order of the conversions, the product and the root
    // matters to the last bit.
    const double expected = static_cast<double>(tp) / std::sqrt(double(tp + fn) * double(tp + fp));
    EXPECT_EQ(fowlkes_mallows_score_core(t, p), expected);
  }
}

TEST(Clustering, InternalScores) {
  const D four{0, 1, 10, 11};
  EXPECT_NEAR(silhouette_score_core(four, V{0, 0, 1, 1}, 4, 1), 0.8997, 1e-4);
  // The points score 1 - 1/5 = 0.8 and 1 - 1/4 = 0.75, and the lone point of cluster 1 counts as
  // 0, giving 1.55 / 3.
  EXPECT_NEAR(silhouette_score_core(D{0, 1, 5}, V{0, 0, 1}, 3, 1), 0.5166666666666667, 1e-12);
  EXPECT_EQ(silhouette_score_core(four, V{3, 3, 3, 3}, 4, 1), 0.0);
  EXPECT_EQ(silhouette_score_core(four, V{0, 1, 2, 3}, 4, 1), 0.0);
  EXPECT_EQ(silhouette_score_core(D{0}, V{0}, 1, 1), 0.0);
  EXPECT_THROW(silhouette_score_core(D{0, 1, 2}, V{4}, 3, 1), MetricInputError);
  EXPECT_THROW(silhouette_score_core(D{0, NAN, 2, 3}, V{0, 0, 1, 1}, 4, 1), MetricInputError);
  // Centroids 0.5 and 10.5 with mean spread 0.5 each give (0.5 + 0.5) / 10 = 0.1.
  // Calinski-Harabasz on the same split is (100 / 1) / (1 / 2) = 200.
  EXPECT_NEAR(davies_bouldin_score_core(four, V{0, 0, 1, 1}, 4, 1), 0.1, 1e-12);
  EXPECT_NEAR(calinski_harabasz_score_core(four, V{0, 0, 1, 1}, 4, 1), 200.0, 1e-9);
  EXPECT_EQ(calinski_harabasz_score_core(four, V{1, 1, 1, 1}, 4, 1), 0.0);
  EXPECT_EQ(calinski_harabasz_score_core(four, V{0, 1, 2, 3}, 4, 1), 0.0);
  // Samples without features score 0 and do not throw.
  for (auto score : {silhouette_score_core, davies_bouldin_score_core, calinski_harabasz_score_core})
    EXPECT_EQ(score(D{}, V{0, 0, 1, 1}, 4, 0), 0.0);
  EXPECT_THROW(silhouette_score_core(four, V{0, 0, 1}, 4, 1), MetricInputError);
  EXPECT_THROW(davies_bouldin_score_core(four, V{0, 0, 1, 1, 2}, 4, 1), MetricInputError);
  EXPECT_THROW(calinski_harabasz_score_core(four, V{0, 1, 0}, 4, 1), MetricInputError);
}

TEST(Clustering, SilhouetteDoesNotDependOnTheSplit) {
  std::mt19937 gen(3);
  std::normal_distribution<double> noise;
  const size_t n = 3000, d = 3;
  D data(n * d);
  V labels(n);
  for (size_t i = 0; i < n; ++i) {
    labels[i] = static_cast<int32_t>(i % 4);
    for (size_t c = 0; c < d; ++c) data[i * d + c] = noise(gen) + labels[i] * 2.0;
  }
  // Rounding depends on the order of summation, so exact equality over the runs requires partial
  // sums that combine the same way whatever the scheduling.
  const double first = silhouette_score_core(data, labels, n, d);
  for (int run = 0; run < 3; ++run) EXPECT_EQ(silhouette_score_core(data, labels, n, d), first);
}
