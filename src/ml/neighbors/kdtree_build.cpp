// The tree build on the pool. Every node's work is that of the plain
// recursion (kdtree_build_node): the centroid adds the rows in position
// order, and the split runs the same selection on the same sequence of
// split values, so the node arrays and the order come out the same. What
// differs is only where the work happens:
// - the rows of a range are kept side by side in the order of the range
//   (moved with their positions at every split, between two buffers), so no
//   pass reads rows through the order list;
// - a split that moves its rows on one thread adds each half up (centroid
//   sums, box) in position order as it goes, so a child starts with them;
// - a subtree's node count depends on its row count alone, so each subtree
//   knows its node numbers in advance and the two halves of a large range
//   are built at once into their own slots of the preallocated arrays.
#include "core/sys/large_pages.hpp"
#include "core/sys/pool_threads.hpp"
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/kdtree.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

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
// The radius pass (with the split values) already from this size: it keeps
// the pool busy where few nodes are being built.
constexpr std::size_t kRadiusPassRows = std::size_t{1} << 14;

// One row of a range during the selection: its split value, its training
// row and where its values lie in the buffer the range was read from.
struct Keyed {
  double key;
  std::uint32_t row;
  std::uint32_t from;
};

// A split moves its rows in no order of their source: each is asked for
// this many rows ahead.
constexpr std::size_t kGatherAhead = 8;

inline void prefetch_row(const double* row, std::size_t d) {
  __builtin_prefetch(row);
  __builtin_prefetch(row + d - 1);
}

// (nodes of a subtree over s rows, nodes over s + 1 rows).
std::pair<std::size_t, std::size_t> node_counts(std::size_t s) {
  if (s + 1 <= kLeafRows) return {1, 1};
  if (s <= kLeafRows) return {1, 3};  // s + 1 = 41 splits into two leaves
  const auto [a, b] = node_counts(s / 2);  // N(m), N(m + 1) with m = s / 2
  if (s % 2 == 0) return {1 + 2 * a, 1 + a + b};
  return {1 + a + b, 1 + 2 * b};
}

// Per feature, the running sum, smallest and largest value of rows added
// one after the other: two features to a vector register (the same
// additions and comparisons as feature by feature), so that all three stay
// in registers for widths up to 10.
template <std::size_t W>
struct RowStats {
  static constexpr std::size_t kPairs = W / 2;
  Lane2 sum[kPairs], low[kPairs], high[kPairs];
  double sum_last = 0.0, low_last = 0.0, high_last = 0.0;  // feature W - 1 of an odd width

  explicit RowStats(const double* first) {
    for (std::size_t i = 0; i < kPairs; ++i) {
      sum[i] = Lane2{0.0, 0.0};
      low[i] = high[i] = load2(first + 2 * i);
    }
    if constexpr (W % 2 == 1) low_last = high_last = first[W - 1];
  }
  // Adds a row; with `copy`, the row is written there as well.
  void add(const double* row, double* copy = nullptr) {
    for (std::size_t i = 0; i < kPairs; ++i) {
      const Lane2 v = load2(row + 2 * i);
      if (copy) __builtin_memcpy(copy + 2 * i, &v, sizeof v);
      sum[i] += v;
      low[i] = v < low[i] ? v : low[i];     // std::min(low, v)
      high[i] = high[i] < v ? v : high[i];  // std::max(high, v)
    }
    if constexpr (W % 2 == 1) {
      const double v = row[W - 1];
      if (copy) copy[W - 1] = v;
      sum_last += v;
      low_last = std::min(low_last, v);
      high_last = std::max(high_last, v);
    }
  }
  void store(double* c, double* lo, double* hi) const {
    for (std::size_t i = 0; i < kPairs; ++i)
      for (std::size_t l = 0; l < 2; ++l) {
        c[2 * i + l] = sum[i][l];
        lo[2 * i + l] = low[i][l];
        hi[2 * i + l] = high[i][l];
      }
    if constexpr (W % 2 == 1) {
      c[W - 1] = sum_last;
      lo[W - 1] = low_last;
      hi[W - 1] = high_last;
    }
  }
};

// W is the row width when known at compile time (0: d at run time), so the
// loops over a row's values unroll instead of calling a copy routine.
template <std::size_t W>
struct TreeBuild {
  const double* values;  // the training rows: the root's buffer
  std::size_t d_run;
  KdTree& tree;
  std::unique_ptr<double[]> spare;  // the second row buffer (tree.points is the first), uninitialised
  std::unique_ptr<Keyed[]> keys;
  bool one_thread;  // the pool has one thread: every move also adds up the halves

  // Rows of a node at this depth lie here, in the order of its range.
  const double* rows_at(std::size_t depth) const {
    if (depth == 0) return values;
    return depth % 2 == 1 ? tree.points.data() : spare.get();
  }
  double* rows_after(std::size_t depth) { return depth % 2 == 0 ? tree.points.data() : spare.get(); }

  // Node `number` over [start, end). With `stats_ready` its centroid slot
  // already holds the sums of its rows and its box their extremes (the
  // parent gathered the rows in position order and added them as it went);
  // otherwise they are computed here, in the same order.
  void node(std::size_t start, std::size_t end, std::uint32_t number, std::size_t depth, bool stats_ready) {
    const std::size_t d = W ? W : d_run;
    const double* src = rows_at(depth);
    double* c = tree.centroids.data() + static_cast<std::size_t>(number) * d;
    double* lo = tree.box_lo.data() + static_cast<std::size_t>(number) * d;
    double* hi = tree.box_hi.data() + static_cast<std::size_t>(number) * d;
    if (!stats_ready) range_stats(src, start, end, c, lo, hi);
    const double inv = 1.0 / static_cast<double>(end - start);
    for (std::size_t j = 0; j < d; ++j) c[j] *= inv;
    KdNode& out = tree.nodes[number];
    const bool leaf = end - start <= kLeafRows;
    std::size_t split = 0;
    double best = 0.0;
    for (std::size_t j = 0; j < d && !leaf; ++j)
      if (hi[j] - lo[j] > best) {
        best = hi[j] - lo[j];
        split = j;
      }
    // The radius pass also reads the split values of a node that splits.
    const double radius = std::sqrt(leaf ? farthest<false>(src, c, start, end, 0) : farthest<true>(src, c, start, end, split));
    out = {radius, kNoChild, kNoChild, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};

    if (leaf) {
      if (src != tree.points.data()) std::copy(src + start * d, src + end * d, tree.points.data() + start * d);
      return;
    }
    const std::size_t mid = start + (end - start) / 2;
    out.left = number + 1;
    out.right = number + 1 + static_cast<std::uint32_t>(node_counts(mid - start).first);
    const std::uint32_t left = out.left, right = out.right;
    const bool gathered = select(src, start, mid, end, rows_after(depth), left, right);
    if (end - start >= kForkRows) {
      tbb::parallel_invoke([&] { node(start, mid, left, depth + 1, gathered); },
                           [&] { node(mid, end, right, depth + 1, gathered); });
    } else {
      node(start, mid, left, depth + 1, gathered);
      node(mid, end, right, depth + 1, gathered);
    }
  }

  // Per feature, the sum of the range's values in position order, and
  // their smallest and largest value.
  void range_stats(const double* src, std::size_t start, std::size_t end, double* c, double* lo, double* hi) const {
    const std::size_t d = W ? W : d_run;
    if constexpr (W > 0) {
      RowStats<W> st(src + start * W);
      for (std::size_t p = start; p < end; ++p) st.add(src + p * W);
      st.store(c, lo, hi);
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
  }

  // The largest squared distance from c to a row of the range (a maximum:
  // the same in any order); with Keys, the selection's (split value, row,
  // position) entries of the range are written on the way.
  template <bool Keys>
  double farthest(const double* src, const double* c, std::size_t start, std::size_t end, std::size_t split) {
    const std::size_t d = W ? W : d_run;
    Keyed* k = keys.get();
    const std::uint32_t* order = tree.order.data();
    auto part = [&](std::size_t b, std::size_t e, double far) {
      for (std::size_t p = b; p < e; ++p) {
        const double* row = src + p * d;
        far = std::max(far, squared_distance(c, row, d));
        if constexpr (Keys) k[p] = {row[split], order[p], static_cast<std::uint32_t>(p)};
      }
      return far;
    };
    if (end - start < kRadiusPassRows) return part(start, end, 0.0);
    return tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(start, end, kRadiusPassRows / 4), 0.0,
        [&](const tbb::blocked_range<std::size_t>& r, double far) { return part(r.begin(), r.end(), far); },
        [](double a, double b) { return std::max(a, b); });
  }

  // The selection of the plain recursion, applied to the (value, row) pairs
  // in the order of the range, then the rows moved to their new positions.
  // A range moved on this thread also leaves the sums and extremes of both
  // halves in the slots of the children `left` and `right` (returns true).
  bool select(const double* src, std::size_t start, std::size_t mid, std::size_t end, double* dst, std::uint32_t left,
              std::uint32_t right) {
    const std::size_t d = W ? W : d_run;
    Keyed* k = keys.get();
    std::uint32_t* order = tree.order.data();
    std::nth_element(k + start, k + mid, k + end, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    if (one_thread || end - start < kSplitPassRows) {
      // Each half in position order, the two at once.
      if (end - start >= kForkRows)
        tbb::parallel_invoke([&] { gather(src, dst, start, mid, left); }, [&] { gather(src, dst, mid, end, right); });
      else {
        gather(src, dst, start, mid, left);
        gather(src, dst, mid, end, right);
      }
      return true;
    }
    over(start, end, [&](std::size_t b, std::size_t e) {
      for (std::size_t p = b; p < e; ++p) {
        if (p + kGatherAhead < e) prefetch_row(src + static_cast<std::size_t>(k[p + kGatherAhead].from) * d, d);
        order[p] = k[p].row;
        const double* from = src + static_cast<std::size_t>(k[p].from) * d;
        for (std::size_t j = 0; j < d; ++j) dst[p * d + j] = from[j];
      }
    });
    return false;
  }

  // Moves the selected rows of positions [b, e) into dst, adding them up in
  // position order into node `child`'s centroid and box slots, as
  // range_stats would over dst.
  void gather(const double* src, double* dst, std::size_t b, std::size_t e, std::uint32_t child) {
    const std::size_t d = W ? W : d_run;
    const Keyed* k = keys.get();
    std::uint32_t* order = tree.order.data();
    double* c = tree.centroids.data() + static_cast<std::size_t>(child) * d;
    double* lo = tree.box_lo.data() + static_cast<std::size_t>(child) * d;
    double* hi = tree.box_hi.data() + static_cast<std::size_t>(child) * d;
    auto row_of = [&](std::size_t p) { return src + static_cast<std::size_t>(k[p].from) * d; };
    auto prefetch = [&](std::size_t p) {
      if (p + kGatherAhead < e) prefetch_row(row_of(p + kGatherAhead), d);
    };
    if constexpr (W > 0) {
      RowStats<W> st(row_of(b));
      for (std::size_t p = b; p < e; ++p) {
        prefetch(p);
        order[p] = k[p].row;
        st.add(row_of(p), dst + p * W);
      }
      st.store(c, lo, hi);
    } else {
      std::fill_n(c, d, 0.0);
      std::copy_n(row_of(b), d, lo);
      std::copy_n(row_of(b), d, hi);
      for (std::size_t p = b; p < e; ++p) {
        prefetch(p);
        order[p] = k[p].row;
        const double* from = row_of(p);
        for (std::size_t j = 0; j < d; ++j) {
          const double v = from[j];
          dst[p * d + j] = v;
          c[j] += v;
          lo[j] = std::min(lo[j], v);
          hi[j] = std::max(hi[j], v);
        }
      }
    }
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
  ensure_pool();
  TreeBuild<W> build{values, d, tree, {}, {}, tbb::this_task_arena::max_concurrency() == 1};
  if (tree.nodes.size() > 1) {
    // The splits read these (and the points) in no order: large pages.
    build.spare.reset(new double[n * d]);
    sys::advise_large_pages(build.spare.get(), n * d * sizeof(double));
    build.keys.reset(new Keyed[n]);
    sys::advise_large_pages(build.keys.get(), n * sizeof(Keyed));
  }
  build.node(0, n, 0, 0, false);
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
  tree.points.reserve(n_samples * d);
  sys::advise_large_pages(tree.points.data(), tree.points.capacity() * sizeof(double));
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
