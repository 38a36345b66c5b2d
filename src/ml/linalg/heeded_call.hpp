// A long call that cannot check for an interrupt itself (one LAPACK routine
// of seconds), run so that the host's Ctrl-C is still heeded.
//
// On the thread serving a host call, a call of more than kHeededWork
// operations runs on a thread of its own over copies of its arrays, and the
// serving thread waits for it, polling the host every few milliseconds. When
// the host asks to stop, Interrupted reaches the caller at once and the call
// is left to finish on its copies, which it then frees. The process never
// waits for such a call: one still running when the process ends is parked
// before the libraries it uses are torn down. Anywhere else (pool threads,
// short calls, or when no thread can start) the call simply runs.
#pragma once

#include "core/sys/interrupt.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace zq::ml::linalg {

// Floating-point operations from which a call is worth moving to its own
// thread: some tens of milliseconds.
inline constexpr double kHeededWork = 2e8;

namespace heeded_detail {

struct Job {
  virtual ~Job() = default;
  virtual void run() = 0;
  std::exception_ptr failure;
};

// Runs job->run() on a thread of its own and waits, polling; false when no
// thread could start (the job has not run).
bool run_on_own_thread(const std::shared_ptr<Job>& job);

template <class Result, class Body>
struct CopyingJob final : Job {
  std::vector<std::vector<double>> arrays;
  Body body;
  Result result{};
  CopyingJob(std::vector<std::vector<double>> a, Body b) : arrays(std::move(a)), body(std::move(b)) {}
  void run() override {
    std::vector<double*> at;
    for (auto& a : arrays) at.push_back(a.data());
    try {
      result = body(at);
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

}  // namespace heeded_detail

// An array of the call: where it is, how many values it holds, and whether
// the caller reads what the call leaves in it.
struct CallArray {
  double* values;
  std::size_t count;
  bool read_after = true;
};

// Runs body(pointers to the arrays) -> Result, heeding interrupts as above,
// on arrays the call owns: they are moved in and, when the call returns,
// moved back. The body may capture only values (never references into the
// caller): it may outlive the caller's frame.
template <class Result, class Body>
Result heeded_call_owning(double work, std::vector<std::vector<double>>& arrays, Body body) {
  if (work >= kHeededWork && sys::serving_host()) {
    auto job = std::make_shared<heeded_detail::CopyingJob<Result, Body>>(std::move(arrays), std::move(body));
    if (!heeded_detail::run_on_own_thread(job)) job->run();  // no thread: here
    arrays = std::move(job->arrays);
    if (job->failure) std::rethrow_exception(job->failure);
    return std::move(job->result);
  }
  std::vector<double*> at;
  for (auto& a : arrays) at.push_back(a.data());
  return body(at);
}

// The same on the caller's arrays: copies of them go to the call, and the
// copies' final contents come back into those the caller reads after.
template <class Result, class Body>
Result heeded_call(double work, std::vector<CallArray> arrays, Body body) {
  if (work >= kHeededWork && sys::serving_host()) {
    std::vector<std::vector<double>> copies;
    for (const CallArray& a : arrays) copies.emplace_back(a.values, a.values + a.count);
    Result r = heeded_call_owning<Result>(work, copies, std::move(body));
    for (std::size_t i = 0; i < arrays.size(); ++i)
      if (arrays[i].read_after) std::copy(copies[i].begin(), copies[i].end(), arrays[i].values);
    return r;
  }
  std::vector<double*> at;
  for (const CallArray& a : arrays) at.push_back(a.values);
  return body(at);
}

}  // namespace zq::ml::linalg
