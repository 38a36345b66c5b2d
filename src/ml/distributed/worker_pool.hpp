// Row sharding and vector reduction for workers. The pool plans work; it
// runs none itself and starts no threads.
#pragma once
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::ml::distributed {

struct RowShard {
  uint64_t id;
  uint64_t start;
  uint64_t end;  // one past the last row
};

// The data-parallel pool's thread count as seen from the calling thread (at least 1).
uint64_t data_parallel_threads();

// The most shards one split may make; more would not fit in memory.
inline constexpr uint64_t kMaxShards = uint64_t{1} << 26;

class TooManyShards : public std::length_error {
 public:
  explicit TooManyShards(uint64_t count);
};

// Contiguous, non-empty shards of ceil(n_rows / n_workers) rows, the last
// holding the rest. `n_workers` must be at least 1. Throws TooManyShards
// beyond kMaxShards.
std::vector<RowShard> split_rows(uint64_t n_rows, uint64_t n_workers);

class WorkerPoolState {
 public:
  // 0 takes the data-parallel pool's thread count.
  explicit WorkerPoolState(uint64_t n_workers);

  uint64_t n_workers() const { return n_workers_; }
  uint64_t scatter(uint64_t n_rows);
  std::vector<RowShard> shards(uint64_t handle) const;
  void release(uint64_t handle);

 private:
  uint64_t n_workers_;
  mutable std::mutex handle_lock_;
  uint64_t next_handle_ = 1;
  mutable std::mutex shard_lock_;
  std::unordered_map<uint64_t, std::vector<RowShard>> shard_map_;
};

// Element-wise sum over the first vector's length; longer vectors are cut,
// shorter ones add nothing past their end. Empty input gives empty output.
std::vector<double> allreduce_sum(std::span<const std::vector<double>> vecs);
// The sum divided by the number of vectors.
std::vector<double> allreduce_mean(std::span<const std::vector<double>> vecs);

}  // namespace zq::ml::distributed
