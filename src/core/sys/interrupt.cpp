#include "core/sys/interrupt.hpp"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace zq::sys {

namespace interrupt_detail {

std::atomic<bool> stop{false};

namespace {

// The host's poll runs at most this often from checks, and this often while
// a serving thread waits on watched work: well inside the 100 ms a user
// waits for Ctrl-C, and rare enough to cost nothing.
constexpr std::chrono::milliseconds kPollEvery{5};
constexpr std::chrono::milliseconds kWatchEvery{10};

struct Serving {
  InterruptPoll poll = nullptr;
  int depth = 0;
  std::chrono::steady_clock::time_point next_poll{};
};
thread_local Serving serving_thread;

// Runs the poll now; a stop sets the flag (before the throw, so pool threads
// stop at their next check) and throws.
void poll_now(Serving& s) {
  s.next_poll = std::chrono::steady_clock::now() + kPollEvery;
  if (s.poll()) {
    stop.store(true, std::memory_order_relaxed);
    throw Interrupted{};
  }
}

}  // namespace

void poll_if_serving() {
  Serving& s = serving_thread;
  if (s.poll == nullptr) return;
  if (std::chrono::steady_clock::now() < s.next_poll) return;
  poll_now(s);
}

bool serving() { return serving_thread.poll != nullptr; }

void run_watched(void (*call)(void*), void* context) {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr failure;
  std::thread helper;
  try {
    helper = std::thread([&] {
      try {
        call(context);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard hold(lock);
      done = true;
      finished.notify_one();
    });
  } catch (const std::system_error&) {
    call(context);  // no thread to spare: the work runs here, polled by its own checks
    return;
  }
  bool interrupted = false;
  {
    std::unique_lock hold(lock);
    while (!done) {
      finished.wait_for(hold, kWatchEvery);
      if (done || interrupted) continue;
      hold.unlock();
      try {
        poll_now(serving_thread);
      } catch (const Interrupted&) {
        interrupted = true;  // the flag is set: the helper's work stops at its next check
      }
      hold.lock();
    }
  }
  helper.join();
  if (interrupted) throw Interrupted{};
  if (failure) std::rethrow_exception(failure);
}

}  // namespace interrupt_detail

InterruptScope::InterruptScope(InterruptPoll poll) noexcept {
  interrupt_detail::Serving& s = interrupt_detail::serving_thread;
  if (s.depth++ == 0) {
    s.poll = poll;
    s.next_poll = {};
  }
}

InterruptScope::~InterruptScope() {
  interrupt_detail::Serving& s = interrupt_detail::serving_thread;
  if (--s.depth == 0) s.poll = nullptr;
  interrupt_detail::stop.store(false, std::memory_order_relaxed);
}

}  // namespace zq::sys
