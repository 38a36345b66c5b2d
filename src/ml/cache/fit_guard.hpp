// The progress guard every tracked fit runs inside.
//
// A fit computes its fingerprint (fingerprint.hpp), opens a FitGuard with its
// name and that fingerprint, runs its algorithm (always, whatever the guard
// found), then calls complete(). The guard owns the fit's task:
//   - with ZAVAROZA_CHECKPOINT off it is inert: task_id() is 0 and no file is
//     read or written;
//   - a running task of the same fingerprint left by another process is
//     resumed under its id, with its stored partial state;
//   - a completed one left by another process is reused (finished_before()
//     is true, result_ready() tells whether its result file exists) and is
//     completed again by this fit;
//   - otherwise a new running task is created, replacing any earlier task of
//     the same fingerprint.
// A guard that is destroyed before complete() or fail() (the algorithm threw)
// marks its task Failed, so a broken fit never looks finished; an
// interrupted fit (Ctrl-C) leaves its task Running with the progress it
// wrote, so a later run resumes it.
//
//   auto fp = Fingerprint("PyRidge.fit").text(params).matrix(x, n, m).targets(y).finish();
//   double r = run_guarded_fit("PyRidge.fit", fp, [&](FitGuard& g) { return solve(...); });
//
// run_guarded_fit completes the task on return and marks it Failed with the
// exception's text when the algorithm throws (an interrupt excepted), then
// rethrows.
#pragma once
#include "core/sys/interrupt.hpp"
#include "ml/cache/task_record.hpp"

#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zq::ml::cache {

// Whether fits keep task records (ZAVAROZA_CHECKPOINT); read once per process.
bool fit_tasks_recorded();

// The fingerprint of a fit whose task record alone reads it: `make()` while
// records are kept, else 0, which the inert guard never looks at. A
// fingerprint reads every value of the data, so a fit that records nothing
// skips that pass. (A fit that keeps checkpoints in memory, or a search that
// may resume a task named by its caller, always makes its fingerprint.)
template <class Make>
uint64_t fingerprint_if_recorded(Make&& make) {
  return fit_tasks_recorded() ? make() : 0;
}

struct FitCheckpointGuard {
  PartialState partial;
  uint64_t task_id = 0;
  bool result_ready = false;
  bool finished = true;
};

// The guard's decision for a fit (the steps above), without ownership.
FitCheckpointGuard fit_checkpoint_begin(std::string_view name, uint64_t fingerprint);
// Marks a task completed with the given partial state (nothing for id 0).
void fit_checkpoint_complete(uint64_t task_id, const PartialState& partial);

class FitGuard {
 public:
  FitGuard(std::string_view name, uint64_t fingerprint) : g_(fit_checkpoint_begin(name, fingerprint)) {}
  ~FitGuard();
  FitGuard(const FitGuard&) = delete;
  FitGuard& operator=(const FitGuard&) = delete;

  uint64_t task_id() const { return g_.task_id; }
  const PartialState& partial() const { return g_.partial; }
  bool result_ready() const { return g_.result_ready; }
  // True when the task was already completed by an earlier process.
  bool finished_before() const { return g_.finished && g_.task_id != 0; }
  bool done() const { return done_; }

  // Completes the task (empty partial state unless given).
  void complete(const PartialState& partial = {});
  // Marks the task Failed with `error`.
  void fail(std::string_view error) noexcept;

 private:
  FitCheckpointGuard g_;
  bool done_ = false;
};

template <class F>
decltype(auto) run_guarded_fit(std::string_view name, uint64_t fingerprint, F&& algorithm) {
  FitGuard guard(name, fingerprint);
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, FitGuard&>>) {
      algorithm(guard);
      guard.complete();
    } else {
      auto result = algorithm(guard);
      guard.complete();
      return result;
    }
  } catch (const sys::Interrupted&) {
    throw;  // the guard keeps the task resumable
  } catch (const std::exception& e) {
    guard.fail(e.what());
    throw;
  } catch (...) {
    guard.fail("fit failed");
    throw;
  }
}

}  // namespace zq::ml::cache
