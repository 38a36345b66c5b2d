#include "core/sys/pool_threads.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zq {

namespace {
// What a worker takes of the address space: its stack as the pool asks for
// it (4 MiB on 64-bit systems, guard pages besides) and the allocator arena
// the C library reserves for a new thread's first allocation (64 MiB, found
// by reserving twice that and trimming), so that no thread's arena leaves
// the next thread without room for its stack.
constexpr std::size_t kThreadBytes = std::size_t{72} << 20;
constexpr std::size_t kTrimSlack = std::size_t{64} << 20;

std::atomic<bool> pool_started{false};
std::mutex start_mutex;

bool stacks_available(int threads) noexcept {
  // Untouched pages cost nothing: the reservation only asks the address
  // space, which is what a thread's stack needs first.
  void* trial = std::malloc(static_cast<std::size_t>(threads - 1) * kThreadBytes + kTrimSlack);
  if (trial == nullptr) return false;
  std::free(trial);
  return true;
}

// Every worker started at once while there is room for their stacks: the
// pool keeps its threads, so no later region, however much memory its data
// take, has a thread to start. Each task waits (briefly) for the others, so
// that every worker is asked for.
void start_every_worker(int threads) {
  std::atomic<int> arrived{0};
  tbb::parallel_for(
      tbb::blocked_range<int>(0, threads, 1),
      [&](const tbb::blocked_range<int>&) {
        arrived.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (arrived.load() < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      },
      tbb::simple_partitioner());
}
}  // namespace

bool pool_threads_can_start() noexcept {
  if (pool_started.load(std::memory_order_acquire)) return true;
  const int threads = tbb::this_task_arena::max_concurrency();
  if (threads <= 1) return true;
  std::lock_guard<std::mutex> lock(start_mutex);
  if (pool_started.load()) return true;
  if (!stacks_available(threads)) return false;
  try {
    start_every_worker(threads);
  } catch (...) {
    return false;  // raised on this thread: the region runs here alone
  }
  pool_started.store(true, std::memory_order_release);
  return true;
}

tbb::task_arena& calling_thread_arena() {
  // One slot, reserved for the calling thread: no worker is ever asked for.
  static tbb::task_arena* arena = new tbb::task_arena(1, 1);
  return *arena;
}

}  // namespace zq
