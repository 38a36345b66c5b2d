#include "core/sys/pool_threads.hpp"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zq {

namespace {

// What a worker takes of the address space besides its stack: the allocator
// arena the C library reserves at a new thread's first allocation (64 MiB)
// and a little for the pool's own records and guard pages.
constexpr std::size_t kThreadExtraBytes = std::size_t{68} << 20;

std::atomic<bool> ready{false};
std::atomic<int> workers{0};
std::mutex start_mutex;

// From load until the first parallel work, the pool may start no worker.
tbb::global_control* const no_worker_yet = new tbb::global_control(tbb::global_control::max_allowed_parallelism, 1);

std::size_t worker_stack_bytes() {
  return tbb::global_control::active_value(tbb::global_control::thread_stack_size);
}

// Under an address-space limit, workers take at most half of what is left:
// the other half stays for the data they work on.
int workers_the_address_space_holds(int wanted) {
  struct rlimit lim {};
  if (::getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return wanted;
  unsigned long long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const unsigned long long used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
  const unsigned long long left = lim.rlim_cur > used ? lim.rlim_cur - used : 0;
  const unsigned long long each = worker_stack_bytes() + kThreadExtraBytes;
  return static_cast<int>(std::min<unsigned long long>(static_cast<unsigned long long>(wanted), left / 2 / each));
}

// Threads started as the pool starts its workers, all alive at once, each
// making its first allocation (so its allocator arena is reserved, to be
// reused by the worker that follows it): how many of `wanted` could start.
struct Trial {
  std::mutex mutex;
  std::condition_variable released;
  bool done = false;
};

void* trial_thread(void* arg) {
  auto* trial = static_cast<Trial*>(arg);
  std::free(std::malloc(64));
  std::unique_lock lock(trial->mutex);
  trial->released.wait(lock, [&] { return trial->done; });
  return nullptr;
}

int threads_that_start(int wanted) {
  Trial trial;
  std::vector<pthread_t> started;
  started.reserve(static_cast<std::size_t>(wanted));
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return 0;
  ::pthread_attr_setstacksize(&attr, worker_stack_bytes());
  for (int i = 0; i < wanted; ++i) {
    pthread_t t;
    if (::pthread_create(&t, &attr, trial_thread, &trial) != 0) break;
    started.push_back(t);
  }
  ::pthread_attr_destroy(&attr);
  {
    std::lock_guard lock(trial.mutex);
    trial.done = true;
  }
  trial.released.notify_all();
  for (pthread_t t : started) ::pthread_join(t, nullptr);
  return static_cast<int>(started.size());
}

// Every worker started at once while there is room for them: the pool keeps
// its threads, so no later region, however much memory its data take, has a
// thread to start. Each task waits (briefly) for the others, so that every
// worker is asked for.
void start_every_worker(int threads) {
  std::atomic<int> arrived{0};
  tbb::parallel_for(
      tbb::blocked_range<int>(0, threads, 1),
      [&](const tbb::blocked_range<int>&) {
        arrived.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (arrived.load() < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      },
      tbb::simple_partitioner());
}

void start_pool() {
  const int wanted = std::max(0, static_cast<int>(tbb::info::default_concurrency()) - 1);
  const int can = threads_that_start(workers_the_address_space_holds(wanted));
  if (can == 0) return;  // the hold stays: every region runs on its caller
  if (can < wanted) new tbb::global_control(tbb::global_control::max_allowed_parallelism, can + 1);
  delete no_worker_yet;
  // An arena held for the life of the process keeps the pool, and with it
  // the workers started now, when the threads that used it end.
  (new tbb::task_arena(1, 1))->initialize();
  workers.store(can);
  start_every_worker(can + 1);
}

}  // namespace

void ensure_pool() noexcept {
  if (ready.load(std::memory_order_acquire)) return;
  std::lock_guard lock(start_mutex);
  if (ready.load()) return;
  try {
    start_pool();
  } catch (...) {
    // Raised on this thread (no memory for the pool's records): the workers
    // that started serve; none, and the regions run here.
  }
  ready.store(true, std::memory_order_release);
}

int pool_workers() noexcept { return workers.load(); }

}  // namespace zq
