#include "ml/linalg/parallel.hpp"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <optional>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace zq;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<bool> stop_asked{false};
bool test_poll() noexcept { return stop_asked.load(); }

// An item that runs until it sees the stop (or 5 s pass), reading only the
// shared flag, as a worker's loop does between its steps. On the serving
// thread it ends at once: that thread then waits for the others.
void busy_item() {
  if (sys::serving_host()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return;
  }
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until)
    if (sys::interrupt_requested()) throw sys::Interrupted{};
}

}  // namespace

TEST(WatchedItems, EveryItemRunsOnceWithOrWithoutAHost) {
  for (bool host : {false, true}) {
    stop_asked = false;
    std::optional<sys::InterruptScope> scope;
    if (host) scope.emplace(test_poll);
    std::vector<int> hits(5000, 0);
    ml::linalg::for_each_index_watched(hits.size(), [&](std::size_t i) { ++hits[i]; });
    EXPECT_EQ(hits, std::vector<int>(hits.size(), 1));
  }
}

TEST(WatchedItems, StopReachesTheHostWhileOtherThreadsRunTheItems) {
  if (tbb::this_task_arena::max_concurrency() < 2) GTEST_SKIP() << "needs a second thread";
  stop_asked = false;
  sys::InterruptScope scope(test_poll);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stop_asked = true;
  });
  const auto t0 = Clock::now();
  // The items other threads run last longer than the wait for the stop and
  // never poll: only the serving thread's waiting loop can see it.
  EXPECT_THROW(ml::linalg::for_each_index_watched(64, [](std::size_t) { busy_item(); }), sys::Interrupted);
  const auto took = Clock::now() - t0;
  stopper.join();
  // Short of the 5 s that the other threads' items last, with room for a
  // loaded runner.
  EXPECT_LT(took, std::chrono::seconds(4));
}

TEST(WatchedItems, FirstFailureStopsTheRestAndIsRethrown) {
  stop_asked = false;
  sys::InterruptScope scope(test_poll);
  std::atomic<int> ran{0};
  EXPECT_THROW(ml::linalg::for_each_index_watched(100000,
                                                  [&](std::size_t i) {
                                                    ++ran;
                                                    if (i == 10) throw std::runtime_error("bad");
                                                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                                                  }),
               std::runtime_error);
  EXPECT_LT(ran.load(), 100000);
}
