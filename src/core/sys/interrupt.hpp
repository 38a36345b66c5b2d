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
// A serving thread that would otherwise wait on pool tasks that can each run
// long wraps the region in run_watched: the region runs on a helper thread
// while the serving thread keeps polling.
//
// Hosts without a poll (C callers) open no scope; their checks read a flag
// that nothing sets.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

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
void run_watched(void (*call)(void*), void* context);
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

// Runs `work`; on a serving thread the work runs on a helper thread while
// this thread polls the host every few milliseconds, so a region whose tasks
// each run long still stops promptly. Failures of the work are rethrown here;
// an interrupt seen while waiting is thrown once the work has stopped.
template <class F>
void run_watched(F&& work) {
  if (!interrupt_detail::serving()) {
    work();
    return;
  }
  using W = std::remove_reference_t<F>;
  void* context = const_cast<void*>(static_cast<const void*>(&work));
  interrupt_detail::run_watched([](void* c) { (*static_cast<W*>(c))(); }, context);
}

}  // namespace zq::sys
