// Timings of the neighbour tree's build alone (read by bench/bench_knn_scale.py):
// the pool build on one thread and on all, beside the plain recursion it
// replaces, on 10^6 normal rows of 10 features; disabled in the test run.
#include "ml/neighbors/kdtree.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/info.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace zq::ml::neighbors;

namespace {

template <class F>
double median_of(int repeat, F&& f) {
  std::vector<double> times;
  for (int r = 0; r < repeat; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

TEST(DISABLED_KnnBench, TreeBuild) {
  const std::size_t n = 1000000, d = 10;
  std::mt19937_64 rng(3);
  std::normal_distribution<double> normal;
  std::vector<double> x(n * d);
  for (double& v : x) v = normal(rng);
  const int all = tbb::info::default_concurrency();
  double pool[2];
  std::size_t nodes = 0;
  for (int k = 0; k < 2; ++k) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, k == 0 ? 1 : all);
    pool[k] = median_of(5, [&] { nodes = kdtree_build(x.data(), n, d).nodes.size(); });
  }
  const double plain = median_of(3, [&] {
    KdTree t;
    t.order.resize(n);
    for (std::size_t i = 0; i < n; ++i) t.order[i] = static_cast<std::uint32_t>(i);
    kdtree_build_node(x.data(), t.order, 0, n, d, t.nodes, t.centroids);
    t.n_features = d;
    t.points.resize(n * d);
    for (std::size_t p = 0; p < n; ++p) std::copy_n(x.data() + t.order[p] * d, d, t.points.data() + p * d);
    kdtree_build_boxes(t);
  });
  std::printf("knn_tree_build n=%zu d=%zu nodes=%zu threads=%d plain_s=%.6f pool_one_s=%.6f pool_all_s=%.6f\n", n, d,
              nodes, all, plain, pool[0], pool[1]);
}
