#include "ml/linalg/heeded_call.hpp"

#include "ml/linalg/lapack_products.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace zq::ml::linalg::heeded_detail {

namespace {

// Calls whose caller was interrupted are left to finish on their own copies,
// on detached threads that deregister themselves when done. The process must
// not wait for them when it ends, nor let them run while its libraries are
// torn down (the BLAS unmaps its work spaces): just before that, each one
// still running is parked in a signal handler that never returns, touching
// nothing again, and the process ends around it.
std::mutex left_mutex;

std::vector<pthread_t>& running_left() {
  static std::vector<pthread_t> threads;  // under left_mutex
  return threads;
}

// The signal that parks a left thread: one of the real-time signals, which
// neither the interpreter nor the C library uses; its handler is installed
// only at exit, and only when a left thread still runs.
int park_signal() { return SIGRTMAX - 2; }

std::atomic<int> parked{0};

extern "C" void park_here(int) {
  parked.fetch_add(1);
  sigset_t all;  // every signal blocked: only the end of the process ends the wait
  sigfillset(&all);
  for (;;) sigsuspend(&all);
}

extern "C" void park_left_threads() {
  std::lock_guard lock(left_mutex);
  std::vector<pthread_t>& threads = running_left();
  if (threads.empty()) return;
  struct sigaction action {};
  action.sa_handler = park_here;
  sigfillset(&action.sa_mask);
  if (sigaction(park_signal(), &action, nullptr) != 0) return;
  int sent = 0;
  for (pthread_t t : threads)
    if (pthread_kill(t, park_signal()) == 0) ++sent;
  // Each handler says it is parked within microseconds; a thread that cannot
  // take the signal is not waited for long.
  for (int waited = 0; parked.load() < sent && waited < 200; ++waited) usleep(1000);
}

void register_exit_hook() {
  static const bool registered = [] {
    running_left();  // made before the handler is registered, so destroyed after it ran
    return std::atexit(park_left_threads) == 0;
  }();
  (void)registered;
}

struct Done {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;       // under mutex
  bool left = false;       // under left_mutex: the caller went on without it
  bool finished = false;   // under left_mutex
};

// Starts `body` on a thread of its own whose mask blocks every signal but
// the park signal, so that the host's signals (Ctrl-C) still reach the
// host's threads.
std::thread start_masked(std::function<void()> body) {
  sigset_t all, before;
  sigfillset(&all);
  sigdelset(&all, park_signal());
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread t;
  try {
    t = std::thread(std::move(body));
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return t;
}

}  // namespace

bool run_on_own_thread(const std::shared_ptr<Job>& job) {
  auto done = std::make_shared<Done>();
  register_exit_hook();
  std::thread worker;
  try {
    worker = start_masked([job, done] {
      spread_lapack_products_on_this_thread();
      job->run();
      {
        std::lock_guard lock(left_mutex);
        done->finished = true;
        if (done->left) {
          std::vector<pthread_t>& threads = running_left();
          threads.erase(std::remove_if(threads.begin(), threads.end(),
                                       [](pthread_t t) { return pthread_equal(t, pthread_self()) != 0; }),
                        threads.end());
        }
      }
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
    bool left = false;
    {
      std::lock_guard lock(left_mutex);
      if (!done->finished) {
        try {
          running_left().push_back(worker.native_handle());
          done->left = left = true;
        } catch (const std::bad_alloc&) {  // no room to note it: it is waited for here instead
        }
      }
    }
    if (left) worker.detach();
    else worker.join();
    throw;
  }
  worker.join();
  return true;
}

}  // namespace zq::ml::linalg::heeded_detail
