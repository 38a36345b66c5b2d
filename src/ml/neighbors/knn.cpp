#include "ml/neighbors/knn.hpp"

#include "core/sys/interrupt.hpp"
#include "core/sys/large_pages.hpp"
#include "core/sys/pool_threads.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/neighbors/distance.hpp"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace zq::ml::neighbors {

namespace {

using linalg::MatrixView;

// Candidates kept per block of query rows in the scan, so a huge k with many
// training rows stays within a bounded working set.
constexpr std::size_t kHeapEntriesPerBlock = std::size_t{1} << 16;
constexpr std::size_t kMaxQueryBlock = 64;
// Tree walks go in smaller blocks (one heap each), so a pool whose threads
// the machine shares with other work still finishes evenly.
constexpr std::size_t kTreeQueryBlock = 16;
constexpr std::size_t kBlocksPerThread = 4;
constexpr std::size_t kTrainingBlockValues = std::size_t{1} << 11;  // 16 KiB of training rows stay in L1 while the queries pass
// A tree walk that offers more than 1/kFloorWalkShare of the rows is
// dearer than a blocked pass over all rows for the node floors.
constexpr std::size_t kFloorWalkShare = 8;

// The model's copy of the rows, on large pages when it is big.
void copy_rows(std::vector<double>& to, const double* from, std::size_t count) {
  if (to.capacity() < count) {
    std::vector<double>().swap(to);
    to.reserve(count);
    sys::advise_large_pages(to.data(), count * sizeof(double));
  }
  to.assign(from, from + count);
}

// Copies the rows, builds the tree or the scan bounds, and runs `side` (the
// rest of the model's copies). The tree is built from the caller's rows,
// which are the same values, while the copies are made beside it.
template <class Side>
void fit_data(KnnData& d, const MatrixView& x, Side&& side) {
  const std::size_t n_values = x.size();
  d.n_samples = x.n_rows;
  d.n_features = x.n_cols;
  d.bounds = ScanBounds{};
  // Without columns every distance is 0 and the tree has nothing to split on.
  if (!(x.n_rows >= kTreeMinRows && x.n_cols <= kTreeMaxFeatures && x.n_cols > 0)) {
    copy_rows(d.values, x.values, n_values);
    side();
    d.tree.reset();
    d.bounds = scan_bounds_build(d.values.data(), x.n_rows, x.n_cols);
    return;
  }
  ensure_pool();
  tbb::task_group copies;
  copies.run([&] {
    copy_rows(d.values, x.values, n_values);
    side();
  });
  std::optional<KdTree> tree;
  try {
    tree = kdtree_build(x.values, x.n_rows, x.n_cols);
  } catch (...) {
    copies.wait();
    throw;
  }
  copies.wait();
  d.tree = std::move(tree);
}

void check_query(const KnnData& d, const MatrixView& x) {
  if (d.n_neighbors == 0) throw InputError("n_neighbors is 0: a query needs at least one neighbour");
  if (d.n_samples > 0) require_feature_count(d.n_features, x.n_cols);
}

std::size_t heap_limit(const KnnData& d) { return static_cast<std::size_t>(std::min(d.n_neighbors, d.n_samples)); }

// Rows per block: small enough that the block's heaps stay bounded, and
// that a query of a few hundred rows still gives every thread blocks to
// take (each row's answer is the same in any block).
std::size_t query_block(const KnnData& d, std::size_t n_rows) {
  const std::size_t most = d.tree ? kTreeQueryBlock
                                  : std::clamp<std::size_t>(
                                        kHeapEntriesPerBlock / std::max<std::size_t>(heap_limit(d), 1), 1, kMaxQueryBlock);
  const auto threads = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  return std::clamp<std::size_t>(n_rows / (kBlocksPerThread * threads), d.tree ? 2 : 1, most);
}

// The exhaustive scan of query rows [begin, end): training rows in blocks
// that stay in cache, each query offered every row in training order.
void scan_block(const KnnData& d, const MatrixView& x, std::size_t begin, std::size_t end,
                std::vector<std::vector<Neighbour>>& heaps) {
  const std::size_t n = d.n_samples, w = d.n_features, limit = heap_limit(d);
  const std::size_t t_block = std::max<std::size_t>(4, kTrainingBlockValues / std::max<std::size_t>(w, 1));
  std::vector<double> dist(std::min(n, t_block));
  std::vector<QueryBounds> query_bounds(d.bounds.usable ? end - begin : 0);
  for (std::size_t q = begin; q < end && d.bounds.usable; ++q) query_bounds_prepare(x.row(q), w, query_bounds[q - begin]);
  std::vector<std::uint32_t> keep;
  for (std::size_t t0 = 0; t0 < n; t0 += t_block) {
    const std::size_t count = std::min(n, t0 + t_block) - t0;
    for (std::size_t q = begin; q < end; ++q) {
      auto& heap = heaps[q - begin];
      // Rows at least as far as the farthest kept one are dropped anyway.
      const bool full = heap.size() == limit;
      const double bound = full ? heap[0].dist2 : std::numeric_limits<double>::infinity();
      if (full && d.bounds.usable && query_bounds[q - begin].usable) {
        rows_within_bound(d.bounds, query_bounds[q - begin], t0, count, w, bound, keep);
        for (const std::uint32_t row : keep)
          neighbour_heap_offer(heap, limit, squared_distance(x.row(q), d.values.data() + row * w, w), row);
        continue;
      }
      block_distances(x.row(q), d.values.data() + t0 * w, count, w, bound, dist.data());
      for (std::size_t r = 0; r < count; ++r)
        neighbour_heap_offer(heap, limit, dist[r], static_cast<std::uint32_t>(t0 + r));
    }
  }
}

// Finds the neighbours of query rows [begin, end) and hands each row's
// candidates (heap order, training row numbers) to visit(row, found).
template <class Visit>
void search_block(const KnnData& d, const MatrixView& x, std::size_t begin, std::size_t end, Visit& visit) {
  sys::check_interrupt();
  const std::size_t limit = heap_limit(d);
  if (d.tree) {
    const KdTree& tree = *d.tree;
    std::vector<Neighbour> heap;
    heap.reserve(limit + 1);
    std::size_t offered = 0;
    auto walk = [&](std::size_t q, const float* floors) {
      heap.clear();
      if (limit > 0) kdtree_search(tree, x.row(q), 0, limit, heap, floors, &offered);
      for (Neighbour& nb : heap) nb.row = tree.order[nb.row];
      visit(q, heap);
    };
    // The block's first row shows whether the tree prunes this data; when
    // its walk offers a large share of the rows, the other rows walk with
    // node floors from one blocked pass over all rows.
    walk(begin, nullptr);
    if (end - begin < 2) return;
    if (tree.floors_usable && offered * kFloorWalkShare > d.n_samples) {
      std::vector<float> floors;
      kdtree_node_floors(tree, x.row(begin + 1), x.n_cols, end - begin - 1, floors);
      const std::size_t n_nodes = tree.nodes.size();
      for (std::size_t q = begin + 1; q < end; ++q) walk(q, floors.data() + (q - begin - 1) * n_nodes);
      return;
    }
    for (std::size_t q = begin + 1; q < end; ++q) walk(q, nullptr);
    return;
  }
  std::vector<std::vector<Neighbour>> heaps(end - begin);
  for (auto& h : heaps) h.reserve(limit + 1);
  scan_block(d, x, begin, end, heaps);
  for (std::size_t q = begin; q < end; ++q) visit(q, heaps[q - begin]);
}

// The query driver: serial below 64 rows, otherwise blocks of rows on the
// pool. make_visit() gives each block its own scratch.
template <class MakeVisit>
void for_query_rows(const KnnData& d, const MatrixView& x, MakeVisit&& make_visit) {
  if (x.n_rows == 0) return;
  if (x.n_rows < kSerialQueryRows) {
    const std::size_t block = query_block(d, std::numeric_limits<std::size_t>::max() / 2);
    auto visit = make_visit();
    for (std::size_t b = 0; b < x.n_rows; b += block) search_block(d, x, b, std::min(x.n_rows, b + block), visit);
    return;
  }
  linalg::for_blocks(x.n_rows, query_block(d, x.n_rows), [&](std::size_t, std::size_t begin, std::size_t end) {
    auto visit = make_visit();
    search_block(d, x, begin, end, visit);
  });
}

NeighbourLists neighbour_lists(const KnnData& d, const MatrixView& x) {
  check_query(d, x);
  NeighbourLists out(x.n_rows);
  for_query_rows(d, x, [&] {
    return [&](std::size_t q, const std::vector<Neighbour>& found) {
      std::vector<Neighbour> sorted(found);
      // Ascending, stable, NaN after every number.
      std::stable_sort(sorted.begin(), sorted.end(), [](const Neighbour& a, const Neighbour& b) {
        if (std::isnan(a.dist2)) return false;
        return std::isnan(b.dist2) || a.dist2 < b.dist2;
      });
      auto& list = out[q];
      list.reserve(sorted.size());
      for (const Neighbour& nb : sorted) list.push_back({nb.dist2, nb.row});
    };
  });
  return out;
}

void store_positions(KnnClassifierModel& model) {
  model.class_positions.resize(model.labels.size());
  for (std::size_t i = 0; i < model.labels.size(); ++i)
    model.class_positions[i] = static_cast<std::uint32_t>(linalg::class_index(model.classes, model.labels[i]));
}

// Per-class weight of one row's neighbours into `votes` (cleared first),
// each uniform neighbour adding `unit`; returns the total weight.
double tally(const KnnClassifierModel& model, const std::vector<Neighbour>& found, double unit,
             std::vector<double>& votes) {
  std::fill(votes.begin(), votes.end(), 0.0);
  double total = 0.0;
  for (const Neighbour& nb : found) {
    const double w = model.data.distance_weights ? knn_distance_weight(nb.dist2) : unit;
    votes[model.class_positions[nb.row]] += w;
    total += w;
  }
  return total;
}

}  // namespace

void knn_require_fit_inputs(const MatrixView& x, std::size_t n_targets) {
  require_targets(n_targets, x.n_rows);
  if (x.n_rows > std::numeric_limits<std::uint32_t>::max())
    throw InputError("X has " + std::to_string(x.n_rows) + " rows, more than the neighbour search can number (" +
                     std::to_string(std::numeric_limits<std::uint32_t>::max()) + ")");
  // The check reads all of X: in blocks on the pool.
  constexpr std::size_t kNanBlock = std::size_t{1} << 18;
  const auto nan_in = linalg::map_blocks<char>(x.size(), kNanBlock, [&](std::size_t b, std::size_t e) {
    bool nan = false;
    for (std::size_t i = b; i < e; ++i) nan |= std::isnan(x.values[i]);
    return static_cast<char>(nan);
  });
  if (std::find(nan_in.begin(), nan_in.end(), char{1}) != nan_in.end())
    throw InputError("X holds NaN: nearest neighbours need ordered distances");
}

double knn_distance_weight(double dist2) {
  const double dist = std::sqrt(dist2);
  return 1.0 / (dist >= 1e-10 ? dist : 1e-10);
}

void knn_regressor_fit(KnnRegressorModel& model, const MatrixView& x, std::span<const double> targets,
                       bool inputs_checked) {
  if (!inputs_checked) knn_require_fit_inputs(x, targets.size());
  fit_data(model.data, x, [&] { model.targets.assign(targets.begin(), targets.end()); });
}

void knn_classifier_fit(KnnClassifierModel& model, const MatrixView& x, std::span<const std::int32_t> labels,
                        bool inputs_checked) {
  if (!inputs_checked) knn_require_fit_inputs(x, labels.size());
  fit_data(model.data, x, [&] {
    model.labels.assign(labels.begin(), labels.end());
    model.classes = linalg::unique_sorted_labels(labels);
    store_positions(model);
  });
}

std::vector<double> knn_regressor_predict(const KnnRegressorModel& model, const MatrixView& x) {
  check_query(model.data, x);
  std::vector<double> out(x.n_rows);
  const bool weighted = model.data.distance_weights;
  for_query_rows(model.data, x, [&] {
    return [&](std::size_t q, const std::vector<Neighbour>& found) {
      double sum = 0.0, weights = 0.0;
      for (const Neighbour& nb : found) {
        const double w = weighted ? knn_distance_weight(nb.dist2) : 1.0;
        sum += weighted ? w * model.targets[nb.row] : model.targets[nb.row];
        weights += w;
      }
      out[q] = sum / weights;  // no neighbour: 0 / 0, NaN
    };
  });
  return out;
}

std::vector<std::int32_t> knn_classifier_predict(const KnnClassifierModel& model, const MatrixView& x) {
  check_query(model.data, x);
  if (x.n_rows > 0 && model.classes.empty()) throw InputError(kNotFitted);
  std::vector<std::int32_t> out(x.n_rows);
  const std::size_t k = model.classes.size();
  for_query_rows(model.data, x, [&] {
    return [&, votes = std::vector<double>(k)](std::size_t q, const std::vector<Neighbour>& found) mutable {
      tally(model, found, 1.0, votes);
      std::size_t best = 0;
      double top = 0.0;
      for (std::size_t c = 0; c < k; ++c)
        if (votes[c] > top) {
          top = votes[c];
          best = c;
        }
      out[q] = model.classes[best];
    };
  });
  return out;
}

std::vector<double> knn_classifier_predict_proba(const KnnClassifierModel& model, const MatrixView& x) {
  check_query(model.data, x);
  const std::size_t k = model.classes.size();
  if (k == 0) return {};
  std::vector<double> out(x.n_rows * k);
  for_query_rows(model.data, x, [&] {
    return [&, votes = std::vector<double>(k)](std::size_t q, const std::vector<Neighbour>& found) mutable {
      if (!model.data.distance_weights) {
        // Each neighbour found adds an equal share: the shares sum to 1.
        tally(model, found, 1.0 / static_cast<double>(found.size()), votes);
        std::copy(votes.begin(), votes.end(), out.begin() + static_cast<std::ptrdiff_t>(q * k));
        return;
      }
      const double scale = 1.0 / tally(model, found, 1.0, votes);
      for (std::size_t c = 0; c < k; ++c) out[q * k + c] = votes[c] * scale;
    };
  });
  return out;
}

NeighbourLists knn_regressor_neighbours(const KnnRegressorModel& model, const MatrixView& x) {
  return neighbour_lists(model.data, x);
}

NeighbourLists knn_classifier_neighbours(const KnnClassifierModel& model, const MatrixView& x) {
  return neighbour_lists(model.data, x);
}

}  // namespace zq::ml::neighbors
