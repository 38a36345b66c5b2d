#include "core/sys/interrupt.hpp"

#include <chrono>

namespace zq::sys {

namespace interrupt_detail {

std::atomic<bool> stop{false};

namespace {

// The host's poll runs at most this often: well inside the 100 ms a user
// waits for Ctrl-C, and rare enough to cost nothing.
constexpr std::chrono::milliseconds kPollEvery{5};

struct Serving {
  InterruptPoll poll = nullptr;
  int depth = 0;
  std::chrono::steady_clock::time_point next_poll{};
};
thread_local Serving serving_thread;

}  // namespace

// A stop sets the flag before the throw, so pool threads stop at their next
// check.
void poll_if_serving() {
  Serving& s = serving_thread;
  if (s.poll == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < s.next_poll) return;
  s.next_poll = now + kPollEvery;
  if (s.poll()) {
    stop.store(true, std::memory_order_relaxed);
    throw Interrupted{};
  }
}

bool serving() { return serving_thread.poll != nullptr; }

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
