// Parallel work that never ends the process when a thread cannot start.
//
// The pool starts its worker threads on first demand; a thread whose stack
// the address space can no longer hold fails inside the pool, where the
// failure cannot be caught and the process ends. So before each parallel
// region the stacks of the workers are tried, and when they cannot be had
// the region runs on the calling thread alone (an arena of one thread never
// asks for a worker). The result is the same either way: every region
// reduces in a fixed order.
#pragma once
#include <tbb/task_arena.h>

#include <utility>

namespace zq {

// Whether the pool's worker threads could have their stacks now.
bool pool_threads_can_start() noexcept;

// The arena of the calling thread alone.
tbb::task_arena& calling_thread_arena();

// Runs `work` (a parallel algorithm of the pool) with the pool's workers, or
// on the calling thread when they could not start.
template <class F>
decltype(auto) run_pooled(F&& work) {
  if (pool_threads_can_start()) return std::forward<F>(work)();
  return calling_thread_arena().execute(std::forward<F>(work));
}

}  // namespace zq
