// The interpreter lock as the library holds it.
//
// A thread that enters the library from Python holds the lock of its own
// interpreter; AllowThreads releases it for a stretch of native work that
// touches no Python object, and the lock is only ever taken back through the
// state that release saved. The PyGILState_* calls are never used: they take
// the lock through the thread's state in the main interpreter, which waits
// forever on a sub-interpreter's thread that already holds the lock.
#pragma once
#include "bindings/python/python.hpp"

namespace zq::py {

namespace lock_detail {
// Entries from Python still open on this thread (see CallScope).
inline thread_local int entered = 0;
// The state a release on this thread saved, while the lock is released.
inline thread_local PyThreadState* released = nullptr;
}  // namespace lock_detail

// Whether this thread entered the library from Python and holds the lock now.
inline bool lock_held_here() { return lock_detail::entered > 0 && lock_detail::released == nullptr; }

// Releases the lock for its lifetime. Nested inside another release it does
// nothing: the lock is already released.
class AllowThreads {
 public:
  AllowThreads() {
    if (lock_detail::released != nullptr) return;
    state_ = PyEval_SaveThread();
    lock_detail::released = state_;
  }
  ~AllowThreads() {
    if (state_ == nullptr) return;
    lock_detail::released = nullptr;
    PyEval_RestoreThread(state_);
  }
  AllowThreads(const AllowThreads&) = delete;
  AllowThreads& operator=(const AllowThreads&) = delete;

 private:
  PyThreadState* state_ = nullptr;
};

// Runs `f` with the lock held, on a thread that entered from Python: directly
// when it holds the lock, else taking it back through its own saved state
// for the length of `f`. Returns false (without calling `f`) on a thread
// that never entered from Python, which has no state of its own to take the
// lock with.
template <class F>
bool with_lock_held(F&& f) {
  if (lock_held_here()) {
    f();
    return true;
  }
  PyThreadState* own = lock_detail::released;
  if (lock_detail::entered == 0 || own == nullptr) return false;
  PyEval_RestoreThread(own);
  lock_detail::released = nullptr;
  try {
    f();
  } catch (...) {
    lock_detail::released = PyEval_SaveThread();
    throw;
  }
  lock_detail::released = PyEval_SaveThread();
  return true;
}

}  // namespace zq::py
