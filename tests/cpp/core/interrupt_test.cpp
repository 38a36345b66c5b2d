/*
 * Checks cooperative stopping: a scope installs a poll function, code under it calls
 * check_interrupt, and a poll that answers true makes the check throw Interrupted. The flag and
 * the poll counter are shared by the tests, so each begins with a Reset.
 */
#include "core/sys/interrupt.hpp"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zq::sys;
using Clock = std::chrono::steady_clock;

namespace {

// Atomic because worker threads set and read it during the parallel test.
std::atomic<bool> stop_asked{false};
std::atomic<int> polls{0};
bool test_poll() noexcept {
  ++polls;
  return stop_asked.load();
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
                                       // Set after at least 50 ms of sleeping, so the stop arrives
                                       // while the region is running.
                                       if (step == 1000) stop_asked = true;
                                       std::this_thread::sleep_for(std::chrono::microseconds(50));
                                     }
                                   }),
                 Interrupted);
    // Each item would sleep for a minute: loose enough for a loaded runner.
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(20));
    // The request outlives the exception and is cleared when the scope ends.
    EXPECT_TRUE(interrupt_requested());
    EXPECT_GT(polls.load(), 0);
  }
  EXPECT_FALSE(interrupt_requested());
  check_interrupt();  // no scope, no flag: nothing is thrown
}

TEST(Interrupt, NestedScopesKeepTheOuterPoll) {
  Reset r;
  InterruptScope outer(test_poll);
  {
    // The plus turns the lambda into a plain function pointer. Had this poll taken over, the next
    // check could throw, because it answers true.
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
  // Work is summed across calls: 60 stays under 100 and passes although a stop is already
  // requested, then 120 crosses it and the check throws.
  InterruptEvery every(100);
  every.add(60);  // below the spacing: no check yet
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_THROW(every.add(60), Interrupted);
}
