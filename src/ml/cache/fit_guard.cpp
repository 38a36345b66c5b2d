/*
 * Chooses the task a fit reports to and sees that it ends in a definite state.
 * fit_checkpoint_begin makes the choice, and FitGuard then closes the task through complete, fail
 * or its destructor.
 */
#include "ml/cache/fit_guard.hpp"

#include "ml/cache/files.hpp"
#include "ml/cache/task_store.hpp"

namespace zq::ml::cache {

bool fit_tasks_recorded() { return checkpoint_enabled(); }

FitCheckpointGuard fit_checkpoint_begin(std::string_view name, uint64_t fingerprint) {
  if (!checkpoint_enabled()) return {};
  if (fingerprint != 0) {
    if (auto id = fingerprint_lookup(fingerprint)) {
      // A task of this process's own session is not taken over, and neither is a failed one; both
      // fall through to task_create.
      if (auto e = task_load(*id); e && e->session != process_session()) {
        if (e->status.state == TaskState::Running) return {e->partial, e->task_id, false, false};
        if (e->status.state == TaskState::Completed) {
          bool ready = false;
          TasksDir d = tasks_dir_resolve();
          if (d.ok()) {
            std::error_code ec;
            // The error_code overload reports a file system error as false instead of throwing.
            ready = std::filesystem::exists(task_result_path(d.path, e->task_id), ec);
          }
          return {e->partial, e->task_id, ready, true};
        }
      }
    }
  }
  return {{}, task_create(name, fingerprint), false, false};
}

void fit_checkpoint_complete(uint64_t task_id, const PartialState& partial) {
  if (task_id == 0) return;
  task_mark_completed(task_id, partial);
}

FitGuard::~FitGuard() {
  if (done_) return;
  if (sys::interrupt_requested()) return;  // interrupted: the task stays as the fit last wrote it
  fail("fit stopped before it completed");
}

void FitGuard::complete(const PartialState& partial) {
  // Set before the write, so if that throws the destructor does not try to mark the task again.
  done_ = true;
  g_.finished = true;
  fit_checkpoint_complete(g_.task_id, partial);
}

void FitGuard::fail(std::string_view error) noexcept {
  done_ = true;
  g_.finished = true;
  if (g_.task_id == 0) return;
  // The destructor calls this, possibly during unwinding, and the function is noexcept, so an
  // escaping exception would end the process.
  try {
    task_mark_failed(g_.task_id, error);
  } catch (...) {
    // Bookkeeping never turns one failure into another.
  }
}

}  // namespace zq::ml::cache
