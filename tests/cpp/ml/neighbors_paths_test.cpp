// The fast paths of the neighbour search held against plain forms: the
// tree built on the pool against the plain recursion, walks with node
// floors against walks without, and every query entry against a direct
// reading of the search (the tree walk with only its centroid test, or the
// scan of all rows in training order, each row offered to the heap).
#include "fixtures.hpp"
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/knn.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace zq::ml;
using namespace zq::ml::neighbors;
using zq::ml::fixtures::uniform;

namespace {

enum class Kind { Uniform, Grid, Same };

struct Data {
  std::vector<double> x;
  std::size_t n, d;
  linalg::MatrixView view() const { return {x.data(), n, d}; }
};

// Grid values (four levels per feature) give many equal distances.
Data make(std::size_t n, std::size_t d, Kind kind, std::uint64_t seed) {
  Data out{uniform(n * d, seed), n, d};
  for (double& v : out.x) {
    if (kind == Kind::Grid) v = std::floor(v * 2.0);
    if (kind == Kind::Same) v = 0.25;
  }
  return out;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same_heaps(const std::vector<Neighbour>& a, const std::vector<Neighbour>& b, std::size_t q) {
  ASSERT_EQ(a.size(), b.size()) << "query " << q;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].row, b[i].row) << "query " << q << " entry " << i;
    EXPECT_TRUE(same_bits(a[i].dist2, b[i].dist2)) << "query " << q << " entry " << i;
  }
}

// The tree as the plain recursion builds it, boxes and scan data included.
KdTree plain_tree(const Data& data) {
  KdTree t;
  t.n_features = data.d;
  t.order.resize(data.n);
  for (std::size_t i = 0; i < data.n; ++i) t.order[i] = static_cast<std::uint32_t>(i);
  kdtree_build_node(data.x.data(), t.order, 0, data.n, data.d, t.nodes, t.centroids);
  t.points.resize(data.n * data.d);
  for (std::size_t p = 0; p < data.n; ++p)
    std::copy_n(data.x.data() + t.order[p] * data.d, data.d, t.points.data() + p * data.d);
  kdtree_build_boxes(t);
  kdtree_prepare_scan(t);
  return t;
}

// The walk with its centroid test alone, leaves offered in tree order.
void reference_walk(const KdTree& t, const double* q, std::uint32_t a, std::size_t limit, std::vector<Neighbour>& heap) {
  const std::size_t d = t.n_features;
  for (;;) {
    const KdNode& node = t.nodes[a];
    const double to_centroid = squared_distance(q, t.centroids.data() + a * d, d);
    if (heap.size() == limit) {
      const double reach = std::sqrt(heap[0].dist2) + node.radius;
      if (to_centroid >= reach * reach) return;
    }
    if (node.left == kNoChild) {
      for (std::uint32_t p = node.start; p < node.end; ++p)
        neighbour_heap_offer(heap, limit, squared_distance(q, t.points.data() + p * d, d), p);
      return;
    }
    const double dl = squared_distance(q, t.centroids.data() + node.left * d, d);
    const double dr = squared_distance(q, t.centroids.data() + node.right * d, d);
    const bool right_first = dr < dl || std::isnan(dl) || std::isnan(dr);
    reference_walk(t, q, right_first ? node.right : node.left, limit, heap);
    a = right_first ? node.left : node.right;
  }
}

// Each query's found neighbours (heap order, training rows) the direct way.
std::vector<std::vector<Neighbour>> reference_found(const Data& train, const Data& queries, std::size_t limit) {
  const bool tree = train.n >= kTreeMinRows && train.d <= kTreeMaxFeatures;
  const KdTree t = tree ? plain_tree(train) : KdTree{};
  std::vector<std::vector<Neighbour>> out(queries.n);
  for (std::size_t q = 0; q < queries.n; ++q) {
    const double* row = queries.x.data() + q * queries.d;
    auto& heap = out[q];
    if (tree) {
      reference_walk(t, row, 0, limit, heap);
      for (Neighbour& nb : heap) nb.row = t.order[nb.row];
    } else {
      for (std::size_t r = 0; r < train.n; ++r)
        neighbour_heap_offer(heap, limit, squared_distance(row, train.x.data() + r * train.d, train.d),
                             static_cast<std::uint32_t>(r));
    }
  }
  return out;
}

std::vector<double> targets_of(std::size_t n) {
  std::vector<double> t(n);
  for (std::size_t i = 0; i < n; ++i) t[i] = std::sin(static_cast<double>(i)) * 10.0;
  return t;
}

struct PathCase {
  const char* name;
  std::size_t n, d;
  Kind kind;
};

}  // namespace

TEST(KdTreeBuild, PoolBuildEqualsThePlainRecursion) {
  // Large enough to build halves at once and to split the passes of the top
  // nodes; grid values and identical rows leave the selection many ties.
  for (const PathCase c : {PathCase{"uniform", 70000, 3, Kind::Uniform}, PathCase{"grid", 30000, 10, Kind::Grid},
                           PathCase{"same", 9000, 2, Kind::Same}, PathCase{"wide", 3000, 15, Kind::Uniform},
                           PathCase{"small", 41, 2, Kind::Uniform}, PathCase{"leaf", 7, 4, Kind::Grid}}) {
    const Data data = make(c.n, c.d, c.kind, 3);
    const KdTree want = plain_tree(data);
    // One thread held by the global limit, eight, and an arena of one (where
    // every split adds up its halves as it moves them).
    for (int threads : {1, 8, 0}) {
      tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads ? threads : 8);
      KdTree got;
      tbb::task_arena arena(threads ? tbb::task_arena::automatic : 1);
      arena.execute([&] { got = kdtree_build(data.x.data(), c.n, c.d); });
      SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
      ASSERT_EQ(got.nodes.size(), want.nodes.size());
      EXPECT_EQ(got.nodes.size(), kdtree_node_count(c.n));
      for (std::size_t k = 0; k < want.nodes.size(); ++k) {
        const KdNode &a = got.nodes[k], &b = want.nodes[k];
        EXPECT_TRUE(same_bits(a.radius, b.radius) && a.left == b.left && a.right == b.right && a.start == b.start &&
                    a.end == b.end)
            << "node " << k;
      }
      EXPECT_EQ(got.order, want.order);
      EXPECT_EQ(std::memcmp(got.centroids.data(), want.centroids.data(), want.centroids.size() * sizeof(double)), 0);
      EXPECT_EQ(got.points, want.points);
      EXPECT_EQ(got.box_lo, want.box_lo);
      EXPECT_EQ(got.box_hi, want.box_hi);
      EXPECT_EQ(got.leaves, want.leaves);
      EXPECT_EQ(got.norms, want.norms);
    }
  }
}

// A floor never exceeds the distance of a row below its node, at any scale,
// and a query whose norm the bound cannot hold gets no floors.
TEST(KdTreeFloors, NoRowBelowANodeIsNearerThanItsFloor) {
  struct Scale {
    double factor, offset;
  };
  for (const Scale s : {Scale{1.0, 0.0}, Scale{1e-150, 0.0}, Scale{1e-3, 0.0}, Scale{1e140, 0.0}, Scale{1.0, 1e6},
                        Scale{1.0, 1e12}}) {
    for (const Kind kind : {Kind::Uniform, Kind::Grid}) {
      Data train = make(6000, 5, kind, 11), queries = make(9, 5, kind, 12);
      for (double& v : train.x) v = v * s.factor + s.offset;
      for (double& v : queries.x) v = v * s.factor + s.offset;
      std::copy_n(train.x.begin() + 40, 5, queries.x.begin());  // a query on a training row
      const KdTree t = kdtree_build(train.x.data(), train.n, train.d);
      ASSERT_TRUE(t.floors_usable);
      std::vector<float> floors;
      kdtree_node_floors(t, queries.x.data(), 5, queries.n, floors);
      std::size_t positive = 0;
      for (std::size_t q = 0; q < queries.n; ++q)
        for (std::size_t a = 0; a < t.nodes.size(); ++a) {
          double nearest = std::numeric_limits<double>::infinity();
          for (std::size_t p = t.nodes[a].start; p < t.nodes[a].end; ++p)
            nearest = std::min(nearest, squared_distance(queries.x.data() + q * 5, t.points.data() + p * 5, 5));
          const double f = floors[q * t.nodes.size() + a];
          ASSERT_LE(f, nearest) << s.factor << " " << s.offset << " query " << q << " node " << a;
          positive += f > 0.0f;
        }
      if (s.factor >= 1e-3 && s.factor <= 1.0 && s.offset < 1e12) EXPECT_GT(positive, t.nodes.size());  // floors bite
    }
  }
  Data train = make(5000, 3, Kind::Uniform, 13);
  const KdTree t = kdtree_build(train.x.data(), train.n, train.d);
  const std::vector<double> far{1e200, 0.0, 0.0, std::nan(""), 0.0, 0.0};
  std::vector<float> floors;
  kdtree_node_floors(t, far.data(), 3, 2, floors);
  for (const float f : floors) EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
  train.x[7] = 1e160;  // a norm past the bound: the tree keeps plain walks
  EXPECT_FALSE(kdtree_build(train.x.data(), train.n, train.d).floors_usable);
}

// Walks with floors skip rows but leave every heap as the plain walk does:
// the same rows in the same heap order, equal distances included.
TEST(KdTreeFloors, WalksWithFloorsLeaveThePlainHeaps) {
  for (const PathCase c : {PathCase{"uniform", 20000, 12, Kind::Uniform}, PathCase{"grid", 20000, 10, Kind::Grid},
                           PathCase{"same", 6000, 3, Kind::Same}}) {
    const Data train = make(c.n, c.d, c.kind, 21), queries = make(40, c.d, c.kind, 22);
    const KdTree t = kdtree_build(train.x.data(), train.n, train.d);
    std::vector<float> floors;
    kdtree_node_floors(t, queries.x.data(), c.d, queries.n, floors);
    for (std::size_t limit : {1u, 5u, 40u}) {
      std::size_t plain_rows = 0, floor_rows = 0;
      for (std::size_t q = 0; q < queries.n; ++q) {
        std::vector<Neighbour> plain, floored;
        kdtree_search(t, queries.x.data() + q * c.d, 0, limit, plain, nullptr, &plain_rows);
        kdtree_search(t, queries.x.data() + q * c.d, 0, limit, floored, floors.data() + q * t.nodes.size(),
                      &floor_rows);
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(limit));
        expect_same_heaps(floored, plain, q);
      }
      if (c.kind == Kind::Uniform) EXPECT_LT(floor_rows * 4, plain_rows) << c.name;
    }
  }
}

// Every query entry on tree and scan models, with and without equal
// distances, against the direct search: neighbour lists bit for bit, and
// values, votes and shares formed from the same heaps.
TEST(KnnPaths, QueriesMatchTheDirectSearch) {
  for (const PathCase c : {PathCase{"tree, floors", 20000, 12, Kind::Uniform},
                           PathCase{"tree, grid", 20000, 10, Kind::Grid},
                           PathCase{"tree, plain walks", 8000, 3, Kind::Uniform},
                           PathCase{"tree, grid low", 8000, 3, Kind::Grid},
                           PathCase{"scan", 3000, 10, Kind::Uniform}, PathCase{"scan, grid", 3000, 10, Kind::Grid},
                           PathCase{"scan, wide", 6000, 20, Kind::Uniform}}) {
    const Data train = make(c.n, c.d, c.kind, 31), queries = make(150, c.d, c.kind, 32);
    const std::vector<double> targets = targets_of(c.n);
    std::vector<std::int32_t> labels(c.n);
    for (std::size_t i = 0; i < c.n; ++i) labels[i] = static_cast<std::int32_t>((i * 7) % 5);
    for (std::uint64_t k : {1u, 5u, 40u}) {
      SCOPED_TRACE(std::string(c.name) + " k " + std::to_string(k));
      const auto found = reference_found(train, queries, k);
      KnnRegressorModel r;
      r.data.n_neighbors = k;
      r.data.distance_weights = true;
      knn_regressor_fit(r, train.view(), targets);
      ASSERT_EQ(r.data.tree.has_value(), c.n >= kTreeMinRows && c.d <= kTreeMaxFeatures);
      KnnClassifierModel m;
      m.data.n_neighbors = k;
      knn_classifier_fit(m, train.view(), labels);

      const NeighbourLists lists = knn_regressor_neighbours(r, queries.view());
      const std::vector<double> values = knn_regressor_predict(r, queries.view());
      const std::vector<std::int32_t> votes = knn_classifier_predict(m, queries.view());
      const std::vector<double> shares = knn_classifier_predict_proba(m, queries.view());
      for (std::size_t q = 0; q < queries.n; ++q) {
        std::vector<Neighbour> sorted = found[q];
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.dist2 < b.dist2; });
        ASSERT_EQ(lists[q].size(), sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
          EXPECT_EQ(lists[q][i].row, sorted[i].row) << "query " << q << " entry " << i;
          EXPECT_TRUE(same_bits(lists[q][i].dist2, sorted[i].dist2)) << "query " << q << " entry " << i;
        }
        double sum = 0.0, weights = 0.0;
        std::vector<double> count(5, 0.0);
        for (const Neighbour& nb : found[q]) {
          const double w = knn_distance_weight(nb.dist2);
          sum += w * targets[nb.row];
          weights += w;
          count[static_cast<std::size_t>(labels[nb.row])] += 1.0;
        }
        EXPECT_TRUE(same_bits(values[q], sum / weights)) << "query " << q;
        const auto best = std::max_element(count.begin(), count.end()) - count.begin();
        EXPECT_EQ(votes[q], static_cast<std::int32_t>(best)) << "query " << q;
        for (std::size_t j = 0; j < 5; ++j)
          EXPECT_NEAR(shares[q * 5 + j], count[j] / static_cast<double>(found[q].size()), 1e-12) << "query " << q;
      }
    }
  }
}
