#include "core/sys/interrupt.hpp"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace zq::sys;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<bool> stop_asked{false};
std::atomic<int> polls{0};
bool test_poll() noexcept {
  ++polls;
  return stop_asked.load();
}

// A pool task that runs until it sees the stop (or 5 s pass), checking only
// the shared flag as a worker's loop does between its steps.
void busy_task() {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until) {
    if (interrupt_requested()) throw Interrupted{};
  }
}

struct Reset {
  Reset() {
    stop_asked = false;
    polls = 0;
  }
};

}  // namespace

TEST(Interrupt, WithoutAHostNothingStops) {
  Reset r;
  for (int i = 0; i < 1000; ++i) check_interrupt();
  std::thread::id ran_on;
  run_watched([&] { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());  // no helper thread without a host
  EXPECT_FALSE(interrupt_requested());
}

TEST(Interrupt, StopCancelsAParallelRegionAndClearsWithTheScope) {
  Reset r;
  {
    InterruptScope scope(test_poll);
    std::atomic<int> started{0};
    const auto t0 = Clock::now();
    EXPECT_THROW(tbb::parallel_for(0, 64,
                                   [&](int) {
                                     ++started;
                                     // The serving thread polls through its checks; the others read the flag.
                                     for (int step = 0; step < 1000000; ++step) {
                                       check_interrupt();
                                       if (step == 1000) stop_asked = true;
                                       std::this_thread::sleep_for(std::chrono::microseconds(50));
                                     }
                                   }),
                 Interrupted);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
    EXPECT_TRUE(interrupt_requested());
    EXPECT_GT(polls.load(), 0);
  }
  EXPECT_FALSE(interrupt_requested());
  check_interrupt();  // no scope, no flag: nothing is thrown
}

TEST(Interrupt, WatchedRegionStopsWhileTheServingThreadWaits) {
  Reset r;
  InterruptScope scope(test_poll);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stop_asked = true;
  });
  const auto t0 = Clock::now();
  // Every task is longer than the wait for the stop and never polls: only
  // the waiting serving thread can see it.
  EXPECT_THROW(run_watched([] { tbb::parallel_for(0, 4, [](int) { busy_task(); }); }), Interrupted);
  const auto took = Clock::now() - t0;
  stopper.join();
  EXPECT_LT(took, std::chrono::seconds(1));
}

TEST(Interrupt, WatchedRegionPassesOtherFailuresOn) {
  Reset r;
  InterruptScope scope(test_poll);
  EXPECT_THROW(run_watched([] { throw std::runtime_error("bad"); }), std::runtime_error);
  int result = 0;
  run_watched([&] { result = 7; });
  EXPECT_EQ(result, 7);
}

TEST(Interrupt, NestedScopesKeepTheOuterPoll) {
  Reset r;
  InterruptScope outer(test_poll);
  {
    InterruptScope inner(+[]() noexcept { return true; });  // the outer poll keeps serving
    check_interrupt();
  }
  EXPECT_FALSE(interrupt_requested());
  stop_asked = true;
  EXPECT_THROW(
      {
        for (int i = 0; i < 100000; ++i) {
          check_interrupt();
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
      },
      Interrupted);
}

TEST(Interrupt, EveryCountsWork) {
  Reset r;
  InterruptScope scope(test_poll);
  stop_asked = true;
  InterruptEvery every(100);
  every.add(60);  // below the spacing: no check yet
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_THROW(every.add(60), Interrupted);
}
