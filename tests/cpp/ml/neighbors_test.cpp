/*
 * Checks the neighbour search, the k-nearest models and the nearest-centroid model, mostly by
 * exact comparison between two ways to the same answer. Helpers generate uniform rows and fit a
 * regressor. The equivalence tests then copy that fitted model, disable one part of the copy
 * (lower bounds, tree or boxes) and demand the same rows, distances and predictions. Other tests
 * use inputs small enough to work out by hand, covering ties, weights, class order and refused
 * input. Sizes matter throughout: row and feature counts decide whether a fit builds a tree or
 * leaves the search to the scan.
 */
#include "fixtures.hpp"
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/neighbors/nearest_centroid.hpp"
#include "ml/neighbors/scan_bounds.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

using namespace zq::ml;
using namespace zq::ml::neighbors;
using zq::ml::fixtures::uniform;
using zq::ml::linalg::MatrixView;

namespace {

// Rows lie one after another in x, so row i starts at x[i * d]. A view borrows x and is valid only
// while this object lives.
struct Data {
  std::vector<double> x;
  std::size_t n, d;
  MatrixView view() const { return {x.data(), n, d}; }
};

Data knn_data(std::size_t n, std::size_t d, std::uint64_t seed) { return {uniform(n * d, seed), n, d}; }

// Targets cycle through 17 whole numbers from -3 to 13; row 20, for example, gets 20 % 17 - 3 = 0.
std::vector<double> targets_of(std::size_t n) {
  std::vector<double> t(n);
  for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<double>(i % 17) - 3.0;
  return t;
}

// The settings go in before the fit. A k of 0 passes through here without an error; the refusal
// comes only when the model is queried.
KnnRegressorModel regressor(const Data& train, std::uint64_t k, bool distance = false) {
  KnnRegressorModel m;
  m.data.n_neighbors = k;
  m.data.distance_weights = distance;
  knn_regressor_fit(m, train.view(), targets_of(train.n));
  return m;
}

// The k nearest rows by a plain sort of all distances.
std::set<std::uint64_t> nearest_by_sort(const Data& train, const double* q, std::size_t k) {
  // Pairs sort by distance first and row second, so among equal distances the lower row wins. Only
  // row numbers are returned, so rounding in this plain sum is not held against the library's
  // distances.
  std::vector<std::pair<double, std::uint64_t>> all;
  for (std::size_t i = 0; i < train.n; ++i) {
    double s = 0.0;
    for (std::size_t j = 0; j < train.d; ++j) s += (q[j] - train.x[i * train.d + j]) * (q[j] - train.x[i * train.d + j]);
    all.push_back({s, i});
  }
  std::sort(all.begin(), all.end());
  std::set<std::uint64_t> out;
  for (std::size_t i = 0; i < std::min(k, all.size()); ++i) out.insert(all[i].second);
  return out;
}

// The limit holds while the control object lives: f's result is formed before the destructor lifts
// it, so the whole call runs under n threads.
template <class F>
auto with_threads(int n, F&& f) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, n);
  return f();
}

}  // namespace

TEST(NeighbourHeap, EqualDistancesKeepTheEarlierCandidate) {
  std::vector<Neighbour> one;
  // With room for one: row 0 enters at 5.0, row 1 ties and is dropped, row 2 at 3.0 replaces row
  // 0, and row 3 ties and is dropped.
  for (auto [d, r] : {std::pair{5.0, 0u}, {5.0, 1u}, {3.0, 2u}, {3.0, 3u}}) neighbour_heap_offer(one, 1, d, r);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].row, 2u);

  std::vector<Neighbour> two;
  neighbour_heap_offer(two, 2, 5.0, 0);  // A
  neighbour_heap_offer(two, 2, 5.0, 1);  // B
  EXPECT_EQ(two[0].row, 0u);             // A at the root, B its child
  neighbour_heap_offer(two, 2, 5.0, 9);  // equal to the farthest: dropped
  neighbour_heap_offer(two, 2, 1.0, 2);  // replaces A; B stays
  std::set<std::uint32_t> rows{two[0].row, two[1].row};
  EXPECT_EQ(rows, (std::set<std::uint32_t>{1, 2}));
  // The root holds the farthest kept row, which is now row 1 at 5.0 above row 2 at 1.0.
  EXPECT_EQ(two[0].row, 1u);
}

TEST(KnnSearch, WideAndTwoLaneDistancesAreEqual) {
  // The widths include none at all, exact multiples of four and eight, and widths that leave a
  // remainder after full vector steps.
  for (std::size_t d : {0u, 1u, 3u, 4u, 7u, 8u, 13u, 64u}) {
    const Data rows = knn_data(11, d, 20 + d), q = knn_data(1, d, 40 + d);
    std::vector<double> two(11), wide(11);
    // No finite sum reaches an infinite bound, so every row is summed to its end and the two forms
    // can be compared exactly.
    const double inf = std::numeric_limits<double>::infinity();
    block_distances_two_lane(q.x.data(), rows.x.data(), 11, d, inf, two.data());
    if (!block_distances_wide(q.x.data(), rows.x.data(), 11, d, inf, wide.data())) GTEST_SKIP() << "no AVX2";
    EXPECT_EQ(two, wide) << d;
    for (std::size_t r = 0; r < 11; ++r) EXPECT_EQ(two[r], squared_distance(q.x.data(), rows.x.data() + r * d, d));
    // With a bound, a row may stop early only at a partial sum that reaches it.
    const double bound = d > 0 ? two[3] : inf;
    block_distances(q.x.data(), rows.x.data(), 11, d, bound, wide.data());
    for (std::size_t r = 0; r < 11; ++r) {
      // Rows under the bound need their exact distance, since they may enter the heap. Row 3
      // equals the bound and takes the other branch, where the two limits together force its exact
      // value too.
      if (two[r] < bound) {
        EXPECT_EQ(wide[r], two[r]);
      } else {
        EXPECT_GE(wide[r], bound);
        EXPECT_LE(wide[r], two[r]);
      }
    }
  }
}

// The scan's lower bounds only drop rows the heap would drop: with and
// without them the heaps are the same, ties and their order included.
TEST(KnnSearch, LowerBoundsChangeNothing) {
  struct Case {
    double scale, offset;
    bool duplicates;
  };
  for (const Case c : {Case{1.0, 0.0, false}, Case{1.0, 0.0, true}, Case{1e-9, 0.0, false}, Case{1.0, 1e6, false},
                       Case{1e12, 0.0, false}, Case{1.0, 1e16, false}}) {
    // With 2000 rows of 24 features the fit builds no tree, so the queries run through the scan,
    // where these bounds apply.
    Data train = knn_data(2000, 24, 31), queries = knn_data(70, 24, 32);
    for (double& v : train.x) v = v * c.scale + c.offset;
    for (double& v : queries.x) v = v * c.scale + c.offset;
    // Row i becomes a copy of row i % 50, so each of the first 50 rows stands 40 times among the
    // 2000. A k of 5 then cuts through a group of equal distances, which tests the order of ties.
    if (c.duplicates)
      for (std::size_t i = 0; i < train.n; ++i)
        std::copy_n(train.x.begin() + static_cast<std::ptrdiff_t>((i % 50) * 24), 24,
                    train.x.begin() + static_cast<std::ptrdiff_t>(i * 24));
    for (std::uint64_t k : {1u, 5u, 40u}) {
      auto with = regressor(train, k);
      // Near 1e16 neighbouring doubles are 2 apart, so small differences between rows are lost.
      // The bounds must report themselves unusable there, while an offset of 1e6 must leave them
      // on.
      EXPECT_EQ(with.data.bounds.usable, c.offset < 1e15) << c.offset;
      auto without = with;
      without.data.bounds = ScanBounds{};
      const auto a = knn_regressor_neighbours(with, queries.view());
      const auto b = knn_regressor_neighbours(without, queries.view());
      for (std::size_t q = 0; q < a.size(); ++q) {
        ASSERT_EQ(a[q].size(), b[q].size());
        for (std::size_t i = 0; i < a[q].size(); ++i) {
          EXPECT_EQ(a[q][i].row, b[q][i].row);
          EXPECT_EQ(a[q][i].dist2, b[q][i].dist2);
        }
      }
      // Exact equality also depends on the order in which neighbours are added up, because
      // floating-point sums round differently in another order.
      EXPECT_EQ(knn_regressor_predict(with, queries.view()), knn_regressor_predict(without, queries.view()));
    }
  }
}

TEST(KnnSearch, LowerBoundKeepsEveryRowBelowTheBound) {
  for (double scale : {1e-30, 1e-3, 1.0, 1e9}) {
    const std::size_t n = 64, d = 37;
    Data rows = knn_data(n, d, 51), q = knn_data(1, d, 52);
    for (double& v : rows.x) v *= scale;
    // The query differs from row 5 by about one part in 10^9, so that distance is tiny beside the
    // size of the rows. A bound that ignored its own rounding error could exceed it and lose the
    // row.
    for (std::size_t j = 0; j < d; ++j) q.x[j] = rows.x[5 * d + j] * (1.0 + 1e-9) * scale / scale;  // near row 5
    const ScanBounds b = scan_bounds_build(rows.x.data(), n, d);
    if (!b.usable) GTEST_SKIP() << "no AVX2/FMA";
    QueryBounds qb;
    query_bounds_prepare(q.x.data(), d, qb);
    std::vector<std::uint32_t> keep;
    std::size_t dropped = 0;
    for (std::size_t r = 0; r < n; ++r) {
      const double exact = squared_distance(q.x.data(), rows.x.data() + r * d, d);
      // The limit is the next double above the exact distance, the tightest one that row r still
      // lies below. With the exact distance itself as the limit, dropping the row would be
      // correct.
      rows_within_bound(b, qb, 0, n, d, std::nextafter(exact, INFINITY), keep);
      EXPECT_NE(std::find(keep.begin(), keep.end(), r), keep.end()) << scale << " row " << r;
      for (std::uint32_t k : keep) EXPECT_LT(k, n);
      dropped += n - keep.size();
    }
    // At scale 1e-30 keeping every row is acceptable, so only the larger scales must show that
    // something is dropped.
    if (scale >= 1e-3) EXPECT_GT(dropped, 0u);  // the bounds do drop rows
  }
}

TEST(KnnSearch, TreeOnlyFromFiveThousandRowsOfAtMostTwelveFeatures) {
  EXPECT_TRUE(regressor(knn_data(5000, 12, 1), 3).data.tree.has_value());
  EXPECT_FALSE(regressor(knn_data(4999, 12, 1), 3).data.tree.has_value());
  EXPECT_FALSE(regressor(knn_data(5000, 13, 1), 3).data.tree.has_value());
  // Without columns every distance is 0: the scan, no tree.
  const Data empty{{}, 5000, 0};
  // 5000 rows of 0 features would pass both size limits, so the lack of columns has to rule out
  // the tree by itself.
  auto m = regressor(empty, 3);
  EXPECT_FALSE(m.data.tree.has_value());
  const std::vector<double> q(2, 0.0);
  auto lists = knn_regressor_neighbours(m, {q.data(), 2, 0});
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].size(), 3u);
  // A refit below the threshold drops the tree.
  KnnRegressorModel refit = regressor(knn_data(5000, 4, 2), 3);
  knn_regressor_fit(refit, knn_data(100, 4, 2).view(), targets_of(100));
  EXPECT_FALSE(refit.data.tree.has_value());
}

TEST(KnnSearch, TreeAndScanFindTheSameNeighbours) {
  const Data train = knn_data(5000, 12, 3), queries = knn_data(200, 12, 4);
  const auto m = regressor(train, 7);
  ASSERT_TRUE(m.data.tree.has_value());
  const auto lists = knn_regressor_neighbours(m, queries.view());
  auto scan = m;
  // The copy keeps the same fitted rows and loses only its tree, so its queries fall back to the
  // scan.
  scan.data.tree.reset();
  const auto scanned = knn_regressor_neighbours(scan, queries.view());
  for (std::size_t q = 0; q < queries.n; ++q) {
    for (std::size_t i = 0; i < scanned[q].size(); ++i) EXPECT_EQ(scanned[q][i].dist2, lists[q][i].dist2);
    std::set<std::uint64_t> got;
    for (std::size_t i = 0; i < lists[q].size(); ++i) {
      got.insert(lists[q][i].row);
      if (i > 0) EXPECT_LE(lists[q][i - 1].dist2, lists[q][i].dist2);
    }
    // Rows are compared as a set because the lists are ordered by distance and the sorted
    // reference returns no order.
    EXPECT_EQ(got, nearest_by_sort(train, queries.x.data() + q * 12, 7));
  }
}

// Skipping boxes no nearer than the farthest kept row changes nothing, even
// among many equal distances (values on a coarse grid).
TEST(KnnSearch, BoxPruningKeepsTheSameHeaps) {
  Data train = knn_data(6000, 3, 61), queries = knn_data(100, 3, 62);
  // Values snap to steps of 0.25, so 0.3 becomes 0.25 and 0.4 becomes 0.5, and many rows fall on
  // the same points.
  for (double& v : train.x) v = std::round(v * 4.0) / 4.0;
  for (double& v : queries.x) v = std::round(v * 4.0) / 4.0;
  auto pruned = regressor(train, 9);
  ASSERT_TRUE(pruned.data.tree.has_value());
  auto open = pruned;
  // Boxes without limits contain every query at distance 0, so they cannot exclude a node while
  // the farthest kept row is more than 0 away. The rest of the tree is unchanged.
  std::fill(open.data.tree->box_lo.begin(), open.data.tree->box_lo.end(), -INFINITY);
  std::fill(open.data.tree->box_hi.begin(), open.data.tree->box_hi.end(), INFINITY);
  const auto a = knn_regressor_neighbours(pruned, queries.view());
  const auto b = knn_regressor_neighbours(open, queries.view());
  for (std::size_t q = 0; q < a.size(); ++q)
    for (std::size_t i = 0; i < a[q].size(); ++i) {
      EXPECT_EQ(a[q][i].row, b[q][i].row);
      EXPECT_EQ(a[q][i].dist2, b[q][i].dist2);
    }
  EXPECT_EQ(knn_regressor_predict(pruned, queries.view()), knn_regressor_predict(open, queries.view()));
}

TEST(KnnSearch, IdenticalRowsSplitByPosition) {
  const Data same{std::vector<double>(5000 * 2, 1.5), 5000, 2};
  const auto m = regressor(same, 4);
  ASSERT_TRUE(m.data.tree.has_value());
  // Equal rows offer no value to split on, yet leaves must stay between 20 and 40 rows. Halving
  // 5000 by position seven times gives leaves of 39 or 40.
  for (const KdNode& node : m.data.tree->nodes)
    if (node.left == kNoChild) {
      EXPECT_LE(node.end - node.start, 40u);
      EXPECT_GE(node.end - node.start, 20u);
    }
  const std::vector<double> q{1.5, 1.5};
  EXPECT_EQ(knn_regressor_neighbours(m, {q.data(), 1, 2})[0].size(), 4u);
}

TEST(KnnPredict, SerialAndPoolPathsAgree) {
  const Data train = knn_data(300, 5, 5), queries = knn_data(64, 5, 6);
  KnnClassifierModel c;
  c.data.n_neighbors = 4;
  std::vector<std::int32_t> labels(300);
  for (std::size_t i = 0; i < 300; ++i) labels[i] = static_cast<std::int32_t>(i % 3);
  knn_classifier_fit(c, train.view(), labels);
  // Both views share the same storage, so the shorter batch is a prefix of the longer one and its
  // answers must match the start of the longer result exactly.
  const MatrixView all = queries.view(), first63{queries.x.data(), 63, 5};
  const auto p64 = knn_classifier_predict_proba(c, all), p63 = knn_classifier_predict_proba(c, first63);
  EXPECT_TRUE(std::equal(p63.begin(), p63.end(), p64.begin()));
  const auto r = regressor(train, 4, true);
  const auto v64 = knn_regressor_predict(r, all), v63 = knn_regressor_predict(r, first63);
  EXPECT_TRUE(std::equal(v63.begin(), v63.end(), v64.begin()));
  EXPECT_EQ(with_threads(1, [&] { return knn_regressor_predict(r, all); }), v64);
}

TEST(KnnPredict, ZeroDistanceWeighsTenToTheTen) {
  // A finite weight is needed here: an infinite one would turn the weighted mean into infinity
  // over infinity, which is NaN.
  EXPECT_EQ(knn_distance_weight(0.0), 1e10);
  EXPECT_EQ(knn_distance_weight(std::numeric_limits<double>::quiet_NaN()), 1e10);
  const Data train{{0.0, 1.0, 3.0}, 3, 1};
  KnnRegressorModel m;
  m.data.n_neighbors = 2;
  m.data.distance_weights = true;
  knn_regressor_fit(m, train.view(), std::vector<double>{10.0, 20.0, 30.0});
  const std::vector<double> q{0.0};
  const double v = knn_regressor_predict(m, {q.data(), 1, 1})[0];
  // The query at 0 finds row 0 at distance 0 with weight 1e10 and row 1 at distance 1 with weight
  // 1, so the mean is just above 10.
  EXPECT_DOUBLE_EQ(v, (1e10 * 10.0 + 1.0 * 20.0) / (1e10 + 1.0));
}

TEST(KnnPredict, VoteTiesGoToTheSmallerLabel) {
  const Data train{{0.0, 2.0}, 2, 1};
  for (bool distance : {false, true}) {
    KnnClassifierModel m;
    m.data.n_neighbors = 2;
    m.data.distance_weights = distance;
    knn_classifier_fit(m, train.view(), std::vector<std::int32_t>{9, 4});
    // The query lies at distance 1 from both rows, so the votes tie with or without weights. Label
    // 9 comes first in training order, so an answer of 4 shows that the label decides.
    const std::vector<double> q{1.0};
    EXPECT_EQ(knn_classifier_predict(m, {q.data(), 1, 1})[0], 4);
  }
}

// More neighbours asked than rows: every row counts once, on both paths, and
// nothing is sized by the request.
TEST(KnnPredict, MoreNeighboursThanRowsDivideByTheRowsFound) {
  // Six rows use the scan and 5000 rows of three features use the tree.
  for (std::size_t n : {6u, 5000u}) {
    const Data train = knn_data(n, 3, 7);
    const auto t = targets_of(n);
    const double mean = std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(n);
    for (std::uint64_t k : {std::uint64_t{n + 1000}, std::uint64_t{1000000000000000}}) {
      const auto m = regressor(train, k);
      EXPECT_EQ(m.data.tree.has_value(), n == 5000);
      const std::vector<double> q{0.1, 0.2, 0.3};
      EXPECT_NEAR(knn_regressor_predict(m, {q.data(), 1, 3})[0], mean, 1e-12);
      EXPECT_EQ(knn_regressor_neighbours(m, {q.data(), 1, 3})[0].size(), n);
      KnnClassifierModel c;
      c.data.n_neighbors = k;
      std::vector<std::int32_t> labels(n);
      for (std::size_t i = 0; i < n; ++i) labels[i] = static_cast<std::int32_t>(i % 2);
      knn_classifier_fit(c, train.view(), labels);
      const auto shares = knn_classifier_predict_proba(c, {q.data(), 1, 3});
      // Dividing by the rows found makes the two shares sum to 1. Dividing by the request would
      // give 6 / 1006 for six rows and a k of 1006.
      EXPECT_NEAR(shares[0] + shares[1], 1.0, 1e-12);
    }
  }
}

TEST(KnnPredict, RefusalsAndLimits) {
  const Data train = knn_data(20, 2, 8);
  auto m = regressor(train, 0);
  const std::vector<double> q{0.0, 0.0, 0.0};
  EXPECT_THROW(knn_regressor_predict(m, {q.data(), 1, 2}), InputError);
  EXPECT_THROW(knn_regressor_neighbours(m, {q.data(), 1, 2}), InputError);
  // With a valid k, the width of the query is the only reason left for the next two refusals.
  m.data.n_neighbors = 3;
  EXPECT_THROW(knn_regressor_predict(m, {q.data(), 1, 3}), InputError);  // wider than the fit
  EXPECT_THROW(knn_regressor_predict(m, {q.data(), 1, 1}), InputError);  // narrower
  Data with_nan = train;
  with_nan.x[5] = std::nan("");
  KnnRegressorModel bad;
  EXPECT_THROW(knn_regressor_fit(bad, with_nan.view(), targets_of(20)), InputError);
  EXPECT_THROW(knn_regressor_fit(bad, train.view(), targets_of(19)), InputError);
  // Both refused fits must leave the model as it was, here still without stored targets.
  EXPECT_TRUE(bad.data.values.empty());
  // Never fitted: the regressor answers NaN, the classifier refuses rows.
  KnnRegressorModel fresh;
  EXPECT_TRUE(std::isnan(knn_regressor_predict(fresh, {q.data(), 1, 3})[0]));
  KnnClassifierModel none;
  EXPECT_THROW(knn_classifier_predict(none, {q.data(), 1, 3}), InputError);
  // Without classes a row of shares has no columns, so the result is empty rather than an error.
  EXPECT_TRUE(knn_classifier_predict_proba(none, {q.data(), 1, 3}).empty());
}

TEST(KnnPredict, ManyClassesAndWideLabelsStayApart) {
  const std::size_t n = 300;
  std::vector<double> x(n);
  std::vector<std::int32_t> labels(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    // Labels run from -1000000000 to 1093000000. The largest product, 299 * 7000000 = 2093000000,
    // still fits in 32 bits before the subtraction.
    labels[i] = static_cast<std::int32_t>(i) * 7000000 - 1000000000;
  }
  KnnClassifierModel m;
  m.data.n_neighbors = 1;
  knn_classifier_fit(m, {x.data(), n, 1}, labels);
  ASSERT_EQ(m.classes.size(), n);
  // With k = 1 each training row finds itself at distance 0, so the predictions must repeat the
  // labels.
  EXPECT_EQ(knn_classifier_predict(m, {x.data(), n, 1}), labels);
  const auto shares = knn_classifier_predict_proba(m, {x.data() + 299, 1, 1});
  EXPECT_EQ(shares[299], 1.0);
}

TEST(KnnFit, ClassPositions) {
  const std::vector<double> x{0, 1, 2, 3};
  KnnClassifierModel m;
  knn_classifier_fit(m, {x.data(), 4, 1}, std::vector<std::int32_t>{7, 3, 7, 5});
  EXPECT_EQ(m.classes, (std::vector<std::int32_t>{3, 5, 7}));
  // Each entry is the index of that row's label in the sorted classes: 7 is at 2, 3 at 0 and 5 at
  // 1.
  EXPECT_EQ(m.class_positions, (std::vector<std::uint32_t>{2, 0, 2, 1}));
}

TEST(NearestCentroid, MeansTiesAndPaths) {
  const std::vector<double> x{0, 0, 2, 2, 10, 10};
  NearestCentroidModel m;
  nearest_centroid_fit(m, {x.data(), 3, 2}, std::vector<std::int32_t>{1, 1, 5});
  EXPECT_EQ(m.classes, (std::vector<std::int32_t>{1, 5}));
  // Class 1 averages (0, 0) and (2, 2) to (1, 1); class 5 has the single row (10, 10).
  EXPECT_EQ(m.centroids, (std::vector<double>{1, 1, 10, 10}));
  const std::vector<double> q{4, 4, 7, 7, 5.5, 5.5};
  // The point (5.5, 5.5) has squared distance 40.5 to both centroids, and the tie goes to the
  // smaller label, 1.
  EXPECT_EQ(nearest_centroid_predict(m, {q.data(), 3, 2}), (std::vector<std::int32_t>{1, 5, 1}));
  EXPECT_THROW(nearest_centroid_predict(m, {q.data(), 2, 3}), InputError);
  EXPECT_THROW(nearest_centroid_fit(m, {x.data(), 3, 2}, std::vector<std::int32_t>{1, 1}), InputError);

  const Data big = knn_data(300, 3, 9);
  std::vector<std::int32_t> labels(300);
  for (std::size_t i = 0; i < 300; ++i) labels[i] = static_cast<std::int32_t>(i % 4);
  nearest_centroid_fit(m, big.view(), labels);
  const auto all = nearest_centroid_predict(m, big.view());
  // Predicting in three batches of 100 must give the same labels as one batch of 300, so an answer
  // cannot depend on batch size.
  for (std::size_t b = 0; b < 300; b += 100) {
    const auto part = nearest_centroid_predict(m, {big.x.data() + b * 3, 100, 3});
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + static_cast<std::ptrdiff_t>(b)));
  }
}
