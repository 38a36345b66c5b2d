// The tree build on the pool. Every node's work is that of the plain
// recursion (kdtree_build_node): the centroid adds the rows in position
// order, and the split runs the same selection on the same sequence of
// split values, so the node arrays and the order come out the same. What
// differs is only where the work happens:
// - the rows of a range are kept side by side in the order of the range
//   (moved with their positions at every split, between two buffers), so no
//   pass reads rows through the order list;
// - a subtree's node count depends on its row count alone, so each subtree
//   knows its node numbers in advance and the two halves of a large range
//   are built at once into their own slots of the preallocated arrays.
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/kdtree.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zq::ml::neighbors {

namespace {

// Ranges from this size build their two halves at once.
constexpr std::size_t kForkRows = std::size_t{1} << 13;
// Passes of a node whose result does not depend on the order of its rows
// (radius, moving rows) spread over the pool from this size.
constexpr std::size_t kSplitPassRows = std::size_t{1} << 16;

// One row of a range during the selection: its split value, its training
// row and where its values lie in the buffer the range was read from.
struct Keyed {
  double key;
  std::uint32_t row;
  std::uint32_t from;
};

// (nodes of a subtree over s rows, nodes over s + 1 rows).
std::pair<std::size_t, std::size_t> node_counts(std::size_t s) {
  if (s + 1 <= kLeafRows) return {1, 1};
  if (s <= kLeafRows) return {1, 3};  // s + 1 = 41 splits into two leaves
  const auto [a, b] = node_counts(s / 2);  // N(m), N(m + 1) with m = s / 2
  if (s % 2 == 0) return {1 + 2 * a, 1 + a + b};
  return {1 + a + b, 1 + 2 * b};
}

// W is the row width when known at compile time (0: d at run time), so the
// loops over a row's values unroll instead of calling a copy routine.
template <std::size_t W>
struct TreeBuild {
  const double* values;  // the training rows: the root's buffer
  std::size_t d_run;
  KdTree& tree;
  std::unique_ptr<double[]> spare;  // the second row buffer (tree.points is the first), uninitialised
  std::unique_ptr<Keyed[]> keys;

  // Rows of a node at this depth lie here, in the order of its range.
  const double* rows_at(std::size_t depth) const {
    if (depth == 0) return values;
    return depth % 2 == 1 ? tree.points.data() : spare.get();
  }
  double* rows_after(std::size_t depth) { return depth % 2 == 0 ? tree.points.data() : spare.get(); }

  void node(std::size_t start, std::size_t end, std::uint32_t number, std::size_t depth) {
    const std::size_t d = W ? W : d_run;
    const double* src = rows_at(depth);
    double* c = tree.centroids.data() + static_cast<std::size_t>(number) * d;
    double* lo = tree.box_lo.data() + static_cast<std::size_t>(number) * d;
    double* hi = tree.box_hi.data() + static_cast<std::size_t>(number) * d;
    if constexpr (W > 0) {
      // In registers: the arrays could alias the rows for the compiler.
      double sum[W] = {}, low[W], high[W];
      std::copy_n(src + start * d, d, low);
      std::copy_n(src + start * d, d, high);
      for (std::size_t p = start; p < end; ++p) {
        const double* row = src + p * d;
        for (std::size_t j = 0; j < W; ++j) {
          sum[j] += row[j];
          low[j] = std::min(low[j], row[j]);
          high[j] = std::max(high[j], row[j]);
        }
      }
      std::copy_n(sum, d, c);
      std::copy_n(low, d, lo);
      std::copy_n(high, d, hi);
    } else {
      std::fill_n(c, d, 0.0);
      std::copy_n(src + start * d, d, lo);
      std::copy_n(src + start * d, d, hi);
      for (std::size_t p = start; p < end; ++p) {
        const double* row = src + p * d;
        for (std::size_t j = 0; j < d; ++j) {
          c[j] += row[j];
          lo[j] = std::min(lo[j], row[j]);
          hi[j] = std::max(hi[j], row[j]);
        }
      }
    }
    const double inv = 1.0 / static_cast<double>(end - start);
    for (std::size_t j = 0; j < d; ++j) c[j] *= inv;
    const double radius = std::sqrt(farthest(src, c, start, end));
    KdNode& out = tree.nodes[number];
    out = {radius, kNoChild, kNoChild, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};

    if (end - start <= kLeafRows) {
      if (src != tree.points.data()) std::copy(src + start * d, src + end * d, tree.points.data() + start * d);
      return;
    }
    std::size_t split = 0;
    double best = 0.0;
    for (std::size_t j = 0; j < d; ++j)
      if (hi[j] - lo[j] > best) {
        best = hi[j] - lo[j];
        split = j;
      }
    const std::size_t mid = start + (end - start) / 2;
    select(src, start, mid, end, split, rows_after(depth));
    out.left = number + 1;
    out.right = number + 1 + static_cast<std::uint32_t>(node_counts(mid - start).first);
    const std::uint32_t left = out.left, right = out.right;
    if (end - start >= kForkRows) {
      tbb::parallel_invoke([&] { node(start, mid, left, depth + 1); }, [&] { node(mid, end, right, depth + 1); });
    } else {
      node(start, mid, left, depth + 1);
      node(mid, end, right, depth + 1);
    }
  }

  // The largest squared distance from c to a row of the range (a maximum:
  // the same in any order).
  double farthest(const double* src, const double* c, std::size_t start, std::size_t end) const {
    const std::size_t d = W ? W : d_run;
    auto part = [&](std::size_t b, std::size_t e, double far) {
      for (std::size_t p = b; p < e; ++p) far = std::max(far, squared_distance(c, src + p * d, d));
      return far;
    };
    if (end - start < kSplitPassRows) return part(start, end, 0.0);
    return tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(start, end, kSplitPassRows / 4), 0.0,
        [&](const tbb::blocked_range<std::size_t>& r, double far) { return part(r.begin(), r.end(), far); },
        [](double a, double b) { return std::max(a, b); });
  }

  // The selection of the plain recursion, applied to (value, row) pairs in
  // the order of the range, then the rows moved to their new positions.
  void select(const double* src, std::size_t start, std::size_t mid, std::size_t end, std::size_t split,
              double* dst) {
    const std::size_t d = W ? W : d_run;
    Keyed* k = keys.get();
    std::uint32_t* order = tree.order.data();
    auto fill = [&](std::size_t b, std::size_t e) {
      for (std::size_t p = b; p < e; ++p) k[p] = {src[p * d + split], order[p], static_cast<std::uint32_t>(p)};
    };
    auto move = [&](std::size_t b, std::size_t e) {
      for (std::size_t p = b; p < e; ++p) {
        order[p] = k[p].row;
        const double* from = src + static_cast<std::size_t>(k[p].from) * d;
        for (std::size_t j = 0; j < d; ++j) dst[p * d + j] = from[j];
      }
    };
    over(start, end, fill);
    std::nth_element(k + start, k + mid, k + end, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    over(start, end, move);
  }

  template <class Body>
  static void over(std::size_t start, std::size_t end, Body&& body) {
    if (end - start < kSplitPassRows) return body(start, end);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(start, end, kSplitPassRows / 4),
                      [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); });
  }
};

template <std::size_t W>
void build_rows(const double* values, std::size_t d, KdTree& tree) {
  const std::size_t n = tree.order.size();
  TreeBuild<W> build{values, d, tree, {}, {}};
  if (tree.nodes.size() > 1) {
    build.spare.reset(new double[n * d]);
    build.keys.reset(new Keyed[n]);
  }
  build.node(0, n, 0, 0);
}

}  // namespace

std::size_t kdtree_node_count(std::size_t n_rows) { return n_rows == 0 ? 0 : node_counts(n_rows).first; }

KdTree kdtree_build(const double* values, std::size_t n_samples, std::size_t d) {
  KdTree tree;
  tree.n_features = d;
  tree.order.resize(n_samples);
  for (std::size_t i = 0; i < n_samples; ++i) tree.order[i] = static_cast<std::uint32_t>(i);
  const std::size_t count = kdtree_node_count(n_samples);
  tree.nodes.resize(count);
  tree.centroids.resize(count * d);
  tree.box_lo.resize(count * d);
  tree.box_hi.resize(count * d);
  tree.points.resize(n_samples * d);
  if (n_samples > 0) {
    switch (d) {
      case 1: build_rows<1>(values, d, tree); break;
      case 2: build_rows<2>(values, d, tree); break;
      case 3: build_rows<3>(values, d, tree); break;
      case 4: build_rows<4>(values, d, tree); break;
      case 5: build_rows<5>(values, d, tree); break;
      case 6: build_rows<6>(values, d, tree); break;
      case 7: build_rows<7>(values, d, tree); break;
      case 8: build_rows<8>(values, d, tree); break;
      case 9: build_rows<9>(values, d, tree); break;
      case 10: build_rows<10>(values, d, tree); break;
      case 11: build_rows<11>(values, d, tree); break;
      case 12: build_rows<12>(values, d, tree); break;
      default: build_rows<0>(values, d, tree); break;
    }
  }
  kdtree_prepare_scan(tree);
  return tree;
}

}  // namespace zq::ml::neighbors
