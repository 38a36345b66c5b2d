/*
 * Cuts a row range into contiguous shards, keeps each list under a numeric handle, and adds up
 * vectors entry by entry. scatter splits, draws a handle and stores the list; shards copies it out
 * until release drops it. One lock guards the handle counter and another the map, and the two are
 * never held together.
 */
#include "ml/distributed/worker_pool.hpp"

#include <algorithm>
#include <tbb/task_arena.h>

namespace zq::ml::distributed {

TooManyShards::TooManyShards(uint64_t count)
    : std::length_error("the rows would make " + std::to_string(count) + " shards, more than the " +
                        std::to_string(kMaxShards) + " a pool can hold") {}

uint64_t data_parallel_threads() {
  int n = tbb::this_task_arena::max_concurrency();
  return n > 0 ? static_cast<uint64_t>(n) : 1;
}

std::vector<RowShard> split_rows(uint64_t n_rows, uint64_t n_workers) {
  std::vector<RowShard> out;
  if (n_rows == 0 || n_workers == 0) return out;
  // Ceiling without the overflow of n_rows + n_workers - 1.
  const uint64_t length = n_rows / n_workers + (n_rows % n_workers != 0 ? 1 : 0);
  // Rounding the length up can leave fewer shards than workers: 5 rows for 4 workers give length 2
  // and 3 shards, [0, 2), [2, 4) and [4, 5).
  const uint64_t count = n_rows / length + (n_rows % length != 0 ? 1 : 0);
  if (count > kMaxShards) throw TooManyShards(count);
  out.reserve(count);
  uint64_t start = 0;
  for (uint64_t id = 0; start < n_rows; ++id) {
    // Comparing against the rows that remain keeps start + length from overflowing near the top of
    // the range.
    const uint64_t end = n_rows - start > length ? start + length : n_rows;
    out.push_back({id, start, end});
    start = end;
  }
  return out;
}

WorkerPoolState::WorkerPoolState(uint64_t n_workers) : n_workers_(n_workers == 0 ? data_parallel_threads() : n_workers) {}

uint64_t WorkerPoolState::scatter(uint64_t n_rows) {
  // Split first: a refused size uses up no handle.
  std::vector<RowShard> list = split_rows(n_rows, n_workers_);
  uint64_t handle;
  {
    std::lock_guard lock(handle_lock_);
    handle = next_handle_++;
  }
  std::lock_guard lock(shard_lock_);
  shard_map_.emplace(handle, std::move(list));
  return handle;
}

std::vector<RowShard> WorkerPoolState::shards(uint64_t handle) const {
  std::lock_guard lock(shard_lock_);
  auto it = shard_map_.find(handle);
  return it == shard_map_.end() ? std::vector<RowShard>{} : it->second;
}

void WorkerPoolState::release(uint64_t handle) {
  // Declared before the lock and so destroyed after it: the list's memory is freed once the map is
  // unlocked again.
  std::vector<RowShard> dropped;
  std::lock_guard lock(shard_lock_);
  auto it = shard_map_.find(handle);
  if (it != shard_map_.end()) {
    dropped = std::move(it->second);
    shard_map_.erase(it);
  }
}

// The first vector sets the length; shorter ones add nothing past their end and longer ones are
// cut. {1, 2}, {3} and {4, 5, 6} give {8, 7}.
std::vector<double> allreduce_sum(std::span<const std::vector<double>> vecs) {
  if (vecs.empty()) return {};
  std::vector<double> out(vecs.front().size(), 0.0);
  for (const auto& v : vecs) {
    const size_t k = std::min(v.size(), out.size());
    for (size_t i = 0; i < k; ++i) out[i] += v[i];
  }
  return out;
}

std::vector<double> allreduce_mean(std::span<const std::vector<double>> vecs) {
  std::vector<double> out = allreduce_sum(vecs);
  // A short vector still counts in full in the divisor. With no vectors the sum is empty, so
  // nothing is divided by 0.
  const double count = static_cast<double>(vecs.size());
  for (double& x : out) x /= count;
  return out;
}

}  // namespace zq::ml::distributed
