// The one thread pool (oneTBB) as a guest of its host process.
//
// Loading the library starts no thread: the pool is held at no worker until
// the library's first parallel work calls ensure_pool(). The pool creates its
// workers on demand, and a worker that cannot start (no address space for its
// stack, a limit on threads) fails inside the pool, on another worker, where
// nothing can catch it and the process ends. So ensure_pool() first tries the
// threads itself: as many as the address space comfortably holds and the
// system lets start; the pool is then kept to those, and they are started at
// once, while there is room for them. The share of a thread that could not
// start is left to the threads that did and to the caller. Results never
// depend on the count: every region reduces in a fixed order.
//
// Parallel work that may come first in a process calls ensure_pool() (the
// block helpers of ml/linalg/parallel.hpp and run_pooled do); work that runs
// before it runs on the calling thread alone.
#pragma once

#include <utility>

namespace zq {

// Readies the pool for parallel work: after the first call, a load.
void ensure_pool() noexcept;

// The worker threads the pool was given (0 before ensure_pool, or when none
// could start): the calling thread joins them in every region.
int pool_workers() noexcept;

// Runs `work` (a parallel algorithm of the pool) once the pool is ready.
template <class F>
decltype(auto) run_pooled(F&& work) {
  ensure_pool();
  return std::forward<F>(work)();
}

}  // namespace zq
