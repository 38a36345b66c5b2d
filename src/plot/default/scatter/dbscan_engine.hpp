// Density clustering: a point with at least `min_samples` points (itself
// included) within `eps` is core; core points within `eps` of each other share
// a cluster; any other point joins its nearest core point within `eps`, or is
// noise (-1). Clusters are numbered by their lowest-indexed member.
//
// Three entries: a flat row-major matrix (the DBSCAN class), a list of rows
// (two-coordinate rows go to the grid engine) and separate x and y arrays (the
// grid engine). The heavy phases run on scoped worker threads sharing a
// lock-free union-find; the labels never depend on the thread count.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::plot {

struct DbscanResult {
  std::vector<int32_t> labels;
  uint64_t n_clusters = 0;
};

// `min_samples` is counted against its low 32 bits.
DbscanResult dbscan_labels_flat(std::span<const double> data, size_t n, size_t d, double eps, uint64_t min_samples);
DbscanResult dbscan_labels_rows(const std::vector<std::vector<double>>& rows, double eps, uint64_t min_samples);
// Single-precision grid of eps/2 cells with two shortcuts: a point is core when
// its cell and the four edge neighbours hold `min_samples` points, and core
// points of edge-adjacent cells are joined without a distance test.
DbscanResult dbscan_labels_2d(std::span<const double> x, std::span<const double> y, double eps,
                              uint64_t min_samples);

// The union-find: parent[i] <= i always, the root of a set is its smallest index.
uint32_t dbscan_find(std::atomic<uint32_t>* parent, uint32_t x);
void dbscan_union(std::atomic<uint32_t>* parent, uint32_t a, uint32_t b);

namespace dbscan_detail {

// min(hardware threads of the process, 16), 4 when unknown.
unsigned worker_count();

// Runs item(i) for i in [0, items) on worker_count() scoped threads that take
// items one at a time from a shared counter; the caller only waits. The first
// failure of a worker is rethrown once every worker has ended.
void run_workers(uint64_t items, void (*item)(void* ctx, uint64_t i), void* ctx);

template <class F>
void run_workers(uint64_t items, F& f) {
  run_workers(items, [](void* ctx, uint64_t i) { (*static_cast<F*>(ctx))(i); }, &f);
}

// Numbers the clusters 0, 1, ... by their lowest-indexed member.
uint64_t number_clusters(std::vector<int32_t>& labels);

// Refuses a point count the 32-bit labels cannot hold.
void require_point_count(size_t n);

}  // namespace dbscan_detail

}  // namespace zq::plot
