// Stopping long native work when the host asks (Ctrl-C in Python).
//
// Long loops call check_interrupt() once per outer step (an iteration, a
// stage, a tree, a start, a fold). Everywhere the check is one relaxed load of
// a shared stop flag. On the thread that serves the host's call (the thread
// that opened an InterruptScope) it also reads the clock and, every few
// milliseconds, runs the host's poll. When the poll says stop, the flag is
// set, so work on pool threads stops at its next check, and Interrupted is
// thrown: inside a parallel region it cancels the region and reaches the
// caller of the region.
//
// A parallel region whose tasks can each run long must not leave the serving
// thread waiting on them without polling: such regions hand their items out
// so that the serving thread takes its share and then waits for the rest in
// a timed loop that keeps polling (linalg::for_each_index_watched).
//
// Hosts without a poll (C callers) open no scope; their checks read a flag
// that nothing sets.
#pragma once

#include <atomic>
#include <cstdint>

namespace zq::sys {

// Thrown by a check once the host asked the work to stop. It is no
// std::exception, so code that turns failures into results lets it pass.
struct Interrupted {};

// The host's poll: true when the work must stop (the host has then recorded
// why, e.g. as the exception to raise). Runs only on the serving thread.
using InterruptPoll = bool (*)() noexcept;

namespace interrupt_detail {
extern std::atomic<bool> stop;
void poll_if_serving();
bool serving();
}  // namespace interrupt_detail

// True once the host asked the running work to stop.
inline bool interrupt_requested() { return interrupt_detail::stop.load(std::memory_order_relaxed); }

// Throws Interrupted when the work must stop.
inline void check_interrupt() {
  if (interrupt_requested()) throw Interrupted{};
  interrupt_detail::poll_if_serving();
}

// Work between two checks of a loop whose steps are counted in
// multiply-adds: some tens of microseconds.
inline constexpr std::uint64_t kInterruptWork = std::uint64_t{1} << 16;

// Spaces checks by work done, for loops whose steps can be tiny: each step
// adds its size (rows times columns, say) and the check runs once the work
// added since the last one reaches `every`.
class InterruptEvery {
 public:
  explicit InterruptEvery(std::uint64_t every = kInterruptWork) : every_(every) {}
  void add(std::uint64_t work) {
    done_ += work;
    if (done_ < every_) return;
    done_ = 0;
    check_interrupt();
  }

 private:
  std::uint64_t every_;
  std::uint64_t done_ = 0;
};

// Marks the current thread as serving a host call whose poll is `poll`.
// Scopes nest (a host callback that calls back in): the outermost poll
// serves. Closing a scope clears the stop flag: the work the scope started
// has unwound by then.
class InterruptScope {
 public:
  explicit InterruptScope(InterruptPoll poll) noexcept;
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;
};

// True on the thread serving a host call (its checks poll the host).
inline bool serving_host() { return interrupt_detail::serving(); }

}  // namespace zq::sys
