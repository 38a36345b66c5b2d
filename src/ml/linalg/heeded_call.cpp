#include "ml/linalg/heeded_call.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace zq::ml::linalg::heeded_detail {

namespace {

// The threads of calls whose caller was interrupted: they finish on their
// own copies, and the process joins them before its libraries are torn down
// (their BLAS work spaces among them).
std::mutex left_mutex;

std::vector<std::thread>& left_threads() {
  static std::vector<std::thread> threads;
  return threads;
}

void join_left_threads() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(left_mutex);
    threads.swap(left_threads());
  }
  for (std::thread& t : threads) t.join();
}

void leave(std::thread t) {
  std::lock_guard lock(left_mutex);
  static const bool registered = [] {
    left_threads();  // made before the handler is registered, so destroyed after it ran
    return std::atexit(join_left_threads) == 0;
  }();
  (void)registered;
  left_threads().push_back(std::move(t));
}

struct Done {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
};

}  // namespace

bool run_on_own_thread(const std::shared_ptr<Job>& job) {
  auto done = std::make_shared<Done>();
  std::thread worker;
  try {
    worker = std::thread([job, done] {
      job->run();
      std::lock_guard lock(done->mutex);
      done->done = true;
      done->changed.notify_all();
    });
  } catch (const std::system_error&) {
    return false;
  }
  try {
    for (;;) {
      {
        std::unique_lock lock(done->mutex);
        if (done->changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return done->done; })) break;
      }
      sys::check_interrupt();
    }
  } catch (...) {
    leave(std::move(worker));
    throw;
  }
  worker.join();
  return true;
}

}  // namespace zq::ml::linalg::heeded_detail
