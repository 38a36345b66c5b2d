#include "telemetry/dispatch.hpp"

#include "telemetry/http_post.hpp"
#include "telemetry/machine_facts.hpp"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace zq::telemetry {

namespace {

constexpr HttpLimits kDispatchLimits{5000, 5000};

struct Sender {
  std::mutex mutex;
  std::condition_variable wake;  // a job arrived
  std::condition_variable idle;  // the queue ran empty
  std::deque<DispatchJob> queue;
  bool thread_running = false;
  bool busy = false;  // the thread is sending one job
};

// Never destroyed: the detached thread may outlive every static destructor.
Sender* sender = new Sender;

void run(Sender* s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    s->wake.wait(lock, [&] { return !s->queue.empty(); });
    DispatchJob job = std::move(s->queue.front());
    s->queue.pop_front();
    s->busy = true;
    lock.unlock();
    (void)telemetry_dispatch_event(job);  // the answer is never reported
    lock.lock();
    s->busy = false;
    if (s->queue.empty()) s->idle.notify_all();
  }
}

// A forked child has no sender thread: it starts with a fresh sender.
void after_fork_in_child() { sender = new Sender; }

// At exit the TLS library tears itself down; a record still being sent gets
// a short moment to finish first, so the sender is not cut off mid-request.
void settle_at_exit() { (void)wait_dispatch_idle(std::chrono::milliseconds(1000)); }

}  // namespace

bool telemetry_dispatch_event(const DispatchJob& job) {
  // A token that could break out of its header line is never sent.
  for (char c : job.token)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  const std::vector<std::string> headers = {
      "Authorization: token " + job.token,
      "Accept: application/vnd.github+json",
      "Content-Type: application/json",
      std::string(kUserAgentHeader),
  };
  HttpOutcome out = http_post_json(job.endpoint, headers, job.body, kDispatchLimits);
  return out.answered && out.status == 204;
}

void enqueue_dispatch(DispatchJob job) {
  static std::once_flag hooks;
  std::call_once(hooks, [] {
    pthread_atfork(nullptr, nullptr, after_fork_in_child);
    std::atexit(settle_at_exit);
  });
  Sender* s = sender;
  std::lock_guard lock(s->mutex);
  if (s->queue.size() >= kDispatchQueueCapacity) s->queue.pop_front();
  s->queue.push_back(std::move(job));
  if (!s->thread_running) {
    try {
      std::thread(run, s).detach();
      s->thread_running = true;
    } catch (...) {
      // No thread now: the job waits in the queue and the next record retries.
    }
  }
  s->wake.notify_one();
}

bool wait_dispatch_idle(std::chrono::milliseconds limit) {
  Sender* s = sender;
  std::unique_lock lock(s->mutex);
  if (!s->thread_running) return s->queue.empty();
  return s->idle.wait_for(lock, limit, [&] { return s->queue.empty() && !s->busy; });
}

}  // namespace zq::telemetry
