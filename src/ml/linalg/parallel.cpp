#include "ml/linalg/parallel.hpp"

#include "core/sys/pool_threads.hpp"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace zq::ml::linalg {

namespace {

// How often the calling thread polls while it waits for the last items.
constexpr std::chrono::milliseconds kWaitPoll{10};

}  // namespace

void run_items_watched(std::size_t n, void (*item)(void* context, std::size_t i), void* context) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> settled{0};  // items taken and ended
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::condition_variable all_settled;
  std::exception_ptr first;  // the first failure; guarded by lock
  auto fail = [&](std::exception_ptr e) {
    std::lock_guard hold(lock);
    if (!first) first = std::move(e);
    failed.store(true, std::memory_order_relaxed);
  };
  // Takes items until none is left; after a failure the rest are only counted.
  auto take = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) {
      if (!failed.load(std::memory_order_relaxed)) {
        try {
          sys::check_interrupt();
          item(context, i);
        } catch (...) {
          fail(std::current_exception());
        }
      }
      if (settled.fetch_add(1, std::memory_order_acq_rel) + 1 == n) {
        std::lock_guard hold(lock);  // the waiter is either before its test or inside its wait
        all_settled.notify_all();
      }
    }
  };
  ensure_pool();
  tbb::task_group others;
  const auto threads = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  for (std::size_t t = 1; t < std::min(n, threads); ++t) others.run(take);
  take();
  {
    std::unique_lock hold(lock);
    while (settled.load(std::memory_order_acquire) < n) {
      all_settled.wait_for(hold, kWaitPoll);
      if (settled.load(std::memory_order_acquire) == n || failed.load(std::memory_order_relaxed)) continue;
      hold.unlock();
      try {
        sys::check_interrupt();  // the flag set, the items still running stop at their next check
      } catch (...) {
        fail(std::current_exception());
      }
      hold.lock();
    }
  }
  others.wait();
  if (first) std::rethrow_exception(first);
}

}  // namespace zq::ml::linalg
