// The DBSCAN engines and the k-means engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sched.h>

#include "fixtures.hpp"
#include "ml/cluster/kmeans.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq {
namespace {

using ml::cluster::KMeansResult;
using plot::DbscanResult;

DbscanResult flat(const std::vector<double>& data, size_t d, double eps, uint64_t ms) {
  return plot::dbscan_labels_flat(data, d == 0 ? 0 : data.size() / d, d, eps, ms);
}

TEST(DbscanFlat, RulesOfTheSortedWindowEngine) {
  struct Case {
    const char* what;
    std::vector<double> data;
    size_t d;
    double eps;
    uint64_t ms;
    std::vector<int32_t> labels;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"distance equal to eps counts", {0.0, 0.5}, 1, 0.5, 2, {0, 0}},
      {"a point counts itself", {0.0, 10.0, 20.0}, 1, 1.0, 1, {0, 1, 2}},
      {"negative eps finds nothing", {0.0, 0.0, 0.0}, 1, -1.0, 0, {-1, -1, -1}},
      {"NaN eps finds nothing", {0.0, 0.0}, 1, nan, 1, {-1, -1}},
      {"infinite eps joins all", {0.0, 100.0, -7.0}, 1, INFINITY, 3, {0, 0, 0}},
      // Point 0 is a border point of the cluster 5..9, which is numbered first.
      {"numbering by the lowest-indexed member",
       {4.5, 100.0, 100.1, 100.2, 100.3, 5.0, 5.1, 5.2, 5.3, 5.4},
       1, 0.55, 4, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
      // A NaN coordinate makes a row nobody's neighbour, not even its own.
      {"a NaN row is noise", {0.0, 0.0, 0.1, 0.0, 0.2, nan}, 2, 1.0, 2, {0, 0, -1}},
      {"no columns", {}, 0, 1.0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(flat(c.data, c.d, c.eps, c.ms).labels, c.labels);
  }
  EXPECT_EQ(plot::dbscan_labels_flat(std::vector<double>{}, 3, 0, 1.0, 1).labels, (std::vector<int32_t>{-1, -1, -1}));
}

TEST(DbscanFlat, BorderPointJoinsItsNearestCore) {
  // The border point 1.05 (four points within 0.9, itself included) is 0.85
  // from the core 0.2 and 0.87 from the core 1.92: it joins the first cluster.
  const std::vector<double> x = {0.0, 0.05, 0.1, 0.15, 0.2, 1.92, 1.97, 2.02, 2.07, 2.12, 1.05};
  const DbscanResult r = flat(x, 1, 0.9, 5);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(r.n_clusters, 2u);
}

TEST(DbscanRows, MeasuresOverTheShorterRowAndRefusesEmptyRows) {
  // Rows 0 and 2 are 50 apart, but the short row 1 is near both.
  EXPECT_EQ(plot::dbscan_labels_rows({{0.0, 0.0, 0.0}, {0.2, 0.0, 50.0}}, 0.5, 1).labels,
            (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(plot::dbscan_labels_rows({{0.0, 0.0, 0.0}, {0.1, 0.0}, {0.2, 0.0, 50.0}}, 0.5, 1).labels,
            (std::vector<int32_t>{0, 0, 0}));
  EXPECT_THROW(plot::dbscan_labels_rows({{0.0, 1.0, 2.0}, {}}, 0.5, 1), std::out_of_range);
  EXPECT_EQ(plot::dbscan_labels_rows({{}, {1.0}}, 0.5, 1).labels, (std::vector<int32_t>{-1, -1}));
}

TEST(DbscanGrid, ShortcutsOfTheGridAndTheExactFallback) {
  // Edge-adjacent cells count together: core without any point within eps.
  DbscanResult r = plot::dbscan_labels_2d(std::vector<double>{0.0, 0.99}, std::vector<double>{0.0, 0.49}, 1.0, 2);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(flat({0.0, 0.0, 0.99, 0.49}, 2, 1.0, 2).labels, (std::vector<int32_t>{-1, -1}));
  // Two columns apart: the exact test decides.
  r = plot::dbscan_labels_2d(std::vector<double>{0.0, 1.05}, std::vector<double>{0.0, 0.0}, 1.0, 2);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{-1, -1}));
  // One location, rows with two values go to the grid.
  r = plot::dbscan_labels_rows({{3.0, 3.0}, {3.0, 3.0}, {3.0, 3.0}}, 0.5, 3);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{0, 0, 0}));
  // eps 0 cannot make a grid: the exact engine answers.
  r = plot::dbscan_labels_2d(std::vector<double>{0.0, 0.0, 5.0}, std::vector<double>{0.0, 0.0, 5.0}, 0.0, 2);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{0, 0, -1}));
  // So does a wide box that would need more than 4n cells.
  r = plot::dbscan_labels_2d(std::vector<double>{0.0, 1e6}, std::vector<double>{0.0, 1e6}, 0.001, 1);
  EXPECT_EQ(r.labels, (std::vector<int32_t>{0, 1}));
}

TEST(DbscanEngines, LabelsDoNotDependOnTheThreadCount) {
  const std::vector<double> pts = ml::fixtures::uniform(2 * 3000, 7);
  std::vector<double> x(3000), y(3000);
  for (size_t i = 0; i < 3000; ++i) {
    x[i] = pts[2 * i];
    y[i] = pts[2 * i + 1];
  }
  const DbscanResult many_flat = flat(pts, 2, 0.05, 4);
  const DbscanResult many_grid = plot::dbscan_labels_2d(x, y, 0.05, 4);
  cpu_set_t saved, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &saved)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(plot::dbscan_detail::worker_count(), 1u);
  const DbscanResult one_flat = flat(pts, 2, 0.05, 4);
  const DbscanResult one_grid = plot::dbscan_labels_2d(x, y, 0.05, 4);
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(many_flat.labels, one_flat.labels);
  EXPECT_EQ(many_grid.labels, one_grid.labels);
  EXPECT_GT(many_flat.n_clusters, 1u);
}

std::vector<double> blobs(size_t per, std::initializer_list<std::pair<double, double>> centres, uint64_t seed) {
  const std::vector<double> noise = ml::fixtures::uniform(2 * per * centres.size(), seed);
  std::vector<double> out;
  size_t k = 0;
  for (const auto& [cx, cy] : centres)
    for (size_t i = 0; i < per; ++i, ++k) {
      out.push_back(cx + 0.3 * noise[2 * k]);
      out.push_back(cy + 0.3 * noise[2 * k + 1]);
    }
  return out;
}

TEST(KMeans, FitsSeparatedBlobsAndIsDeterministic) {
  const std::vector<double> x = blobs(200, {{0, 0}, {5, 5}, {-5, 5}}, 3);
  const KMeansResult a = ml::cluster::kmeans_fit_multi_init(x, 600, 2, 3, 300, 1e-4, 10);
  const KMeansResult b = ml::cluster::kmeans_fit_multi_init(x, 600, 2, 3, 300, 1e-4, 10);
  EXPECT_EQ(a.labels, b.labels);
  EXPECT_EQ(a.centroids, b.centroids);
  EXPECT_EQ(a.inertia, b.inertia);
  ASSERT_EQ(a.centroids.size(), 6u);
  for (size_t blob = 0; blob < 3; ++blob)
    for (size_t i = 1; i < 200; ++i) EXPECT_EQ(a.labels[blob * 200 + i], a.labels[blob * 200]);
  EXPECT_LT(a.inertia, 600 * 0.1);
}

TEST(KMeans, ManyRunsKeepTheFirstBestRunAcrossWindows) {
  // More runs than one window of the pool holds: the kept run is still the
  // lowest-numbered run of the smallest inertia, exactly as run by itself.
  const size_t n = 60;
  const std::vector<double> x = ml::fixtures::uniform(n * 2, 3);
  const uint64_t runs = 300, k = 8, max_iter = 20;
  uint64_t b0 = 0, b1 = 0;
  std::memcpy(&b0, &x[0], 8);
  std::memcpy(&b1, &x[(n / 2) * 2], 8);
  const uint64_t seed = 0xCAFEBABEULL * (n + b0 + b1);
  KMeansResult best;
  std::vector<double> inertias;
  for (uint64_t r = 0; r < runs; ++r) {
    KMeansResult one = ml::cluster::kmeans_fit(x, n, 2, k, max_iter, seed + r * ml::cluster::kGolden, true, 0.0);
    inertias.push_back(one.inertia);
    if (r == 0 || best.inertia > one.inertia) best = std::move(one);
  }
  // The runs disagree, and the best one comes after the first window.
  EXPECT_GT(*std::max_element(inertias.begin(), inertias.end()), best.inertia);
  EXPECT_GE(std::find(inertias.begin(), inertias.end(), best.inertia) - inertias.begin(), 256);
  const KMeansResult all = ml::cluster::kmeans_fit_multi_init(x, n, 2, k, max_iter, 0.0, runs);
  EXPECT_EQ(all.inertia, best.inertia);
  EXPECT_EQ(all.labels, best.labels);
  EXPECT_EQ(all.centroids, best.centroids);
}

TEST(KMeans, EdgeRulesOfOneRun) {
  const std::vector<double> x = {0.0, 0.0, 1.0, 0.0, 10.0, 0.0, 11.0, 0.0};
  // max_iter 0: labels of the initial assignment against the seeded centres.
  const KMeansResult none = ml::cluster::kmeans_fit(x, 4, 2, 2, 0, 1, true, 0.0);
  ASSERT_EQ(none.labels.size(), 4u);
  // k' = 1: everything in cluster 0, the centre is the mean.
  const KMeansResult one = ml::cluster::kmeans_fit_multi_init(x, 4, 2, 1, 300, 1e-4, 3);
  EXPECT_EQ(one.labels, (std::vector<int32_t>(4, 0)));
  EXPECT_DOUBLE_EQ(one.centroids[0], 5.5);
  // k >= n: n centres.
  EXPECT_EQ(ml::cluster::kmeans_fit_multi_init(x, 4, 2, 9, 300, 1e-4, 1).centroids.size(), 8u);
  // Empty inputs.
  EXPECT_TRUE(ml::cluster::kmeans_fit_multi_init(x, 4, 2, 0, 300, 1e-4, 1).labels.empty());
  EXPECT_TRUE(ml::cluster::kmeans_fit_multi_init(x, 0, 2, 3, 300, 1e-4, 1).labels.empty());
}

TEST(KMeans, FewerDistinctRowsThanCentresKeepsAllCentres) {
  const std::vector<double> x = {1.0, 1.0, 1.0, 1.0, 4.0, 4.0, 4.0, 4.0};
  for (bool mini : {false, true}) {
    const KMeansResult r = mini ? ml::cluster::kmeans_fit_minibatch(x, 4, 2, 3, 10, 2)
                                : ml::cluster::kmeans_fit_multi_init(x, 4, 2, 3, 50, 1e-4, 2);
    ASSERT_EQ(r.centroids.size(), 6u) << mini;
    for (int32_t l : r.labels) EXPECT_LT(l, 3);
    EXPECT_EQ(r.inertia, 0.0);
  }
}

TEST(KMeans, TiesGoToTheLowerCentreAndEmptyClustersStay) {
  const double c[] = {0.0, 0.0, 2.0, 0.0};
  const double row[] = {1.0, 0.0};
  EXPECT_EQ(ml::cluster::kernels::kmeans_nearest_two(row, c, 2, 2).label, 0u);
  // A resumed search keeps its centre on an exact tie.
  EXPECT_EQ(ml::cluster::kernels::kmeans_nearest_resume(row, c, 2, 2, 1, 1.0).label, 1u);
  const std::vector<double> data = {0.0, 0.0, 1.0, 1.0};
  const std::vector<int32_t> labels = {0, 0};
  const std::vector<double> old = {9.0, 9.0, 7.0, 7.0};
  const std::vector<double> next = ml::cluster::kernels::kmeans_update_centroids(data, 2, 2, 2, labels, old, false);
  EXPECT_EQ(next, (std::vector<double>{0.5, 0.5, 7.0, 7.0}));
  // Bounds: upper grows by its centre's shift, lower falls by the largest, floored at 0.
  std::vector<double> upper = {1.0}, lower = {0.3};
  ml::cluster::kernels::kmeans_update_bounds(std::vector<int32_t>{0}, upper, lower, std::vector<double>{0.25}, 0.5,
                                             false);
  EXPECT_EQ(upper[0], 1.25);
  EXPECT_EQ(lower[0], 0.0);
}

TEST(KMeans, SubsampleBoundaryAndThreadIndependence) {
  for (size_t n : {49999u, 50000u}) {
    std::vector<double> x = ml::fixtures::uniform(n * 2, 11);
    const KMeansResult a = ml::cluster::kmeans_fit_multi_init(x, n, 2, 4, 30, 1e-4, 3);
    const KMeansResult b = ml::cluster::kmeans_fit_multi_init(x, n, 2, 4, 30, 1e-4, 3);
    EXPECT_EQ(a.labels, b.labels) << n;
    EXPECT_EQ(a.inertia, b.inertia) << n;
    EXPECT_EQ(a.centroids.size(), 8u);
  }
}

TEST(KMeans, PredictAndTransformQueries) {
  const std::vector<std::vector<double>> centres = {{0.0, 0.0}, {3.0, 4.0}};
  const std::vector<double> x = {0.1, 0.0, 3.0, 3.9, 1.5, 2.0};
  EXPECT_EQ(ml::cluster::kmeans_predict_labels(centres, x, 3, 2), (std::vector<int32_t>{0, 1, 0}));
  const auto d = ml::cluster::kmeans_transform_distances(centres, x, 3, 2);
  EXPECT_NEAR(d[2][0], 2.5, 1e-12);
  EXPECT_NEAR(d[2][1], 2.5, 1e-12);
  EXPECT_EQ(ml::cluster::kmeans_predict_labels({}, x, 3, 2), (std::vector<int32_t>(3, 0)));
  EXPECT_EQ(ml::cluster::kmeans_transform_distances({}, x, 3, 2).size(), 3u);
}

TEST(KMeans, MiniBatchMovesHalfWayOnTheFirstRow) {
  // One centre, one row per window: the first row pulls it half-way.
  const std::vector<double> x = {0.0, 0.0, 4.0, 4.0};
  const KMeansResult r = ml::cluster::kmeans_fit_minibatch(x, 2, 2, 1, 0, 1);
  const double c0 = r.centroids[0];
  const KMeansResult s = ml::cluster::kmeans_fit_minibatch(x, 2, 2, 1, 1, 2);
  // The window is both rows: halfway to row 0, then a third of the way to row 1.
  const double after_first = c0 + (0.0 - c0) / 2.0;
  EXPECT_DOUBLE_EQ(s.centroids[0], after_first + (4.0 - after_first) / 3.0);
}

}  // namespace
}  // namespace zq
