// Python bodies of the task store and checkpoint functions.
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/checkpoint.hpp"
#include "ml/cache/files.hpp"
#include "ml/cache/task_store.hpp"

#include <limits>

namespace zq::lib::bookkeeping {

using py::Call;
using py::Ref;
namespace cache = zq::ml::cache;

namespace {

// The tasks directory, or OSError when the default folder is refused.
cache::TasksDir require_tasks_dir() {
  // When the folder is refused the raise leaves this function, so a body that calls it and drops
  // the result still uses it as a check: nothing after the call runs without a usable directory.
  cache::TasksDir d = cache::tasks_dir_resolve();
  if (!d.ok()) py::raise(PyExc_OSError, d.error);
  return d;
}

// Takes over the caller's reference to value. PyDict_SetItemString adds a reference of its own, so
// the Ref must give up the one passed in or each item would leak.
void set_item(PyObject* dict, const char* key, PyObject* value) {
  Ref v = Ref::steal(value);
  py::check_status(PyDict_SetItemString(dict, key, v.get()));
}

// The keys depend on the state: "progress" is there for running and completed tasks, "error" for
// failed ones only. A running task at 0.5 gives status "running" and progress 0.5, with no "error"
// key, so readers should look at "status" first.
PyObject* task_dict(const cache::TaskEntry& e) {
  Ref d = Ref::steal(py::check(PyDict_New()));
  set_item(d.get(), "task_id", py::new_uint(e.task_id));
  set_item(d.get(), "task_type", py::new_text(e.task_type));
  set_item(d.get(), "created_ms", py::new_uint(e.created_ms));
  set_item(d.get(), "updated_ms", py::new_uint(e.updated_ms));
  // There is no default branch: a state added to the enum needs its own case here, or its dict
  // goes out without "status".
  switch (e.status.state) {
    case cache::TaskState::Running:
      set_item(d.get(), "status", py::new_text("running"));
      set_item(d.get(), "progress", py::new_float(static_cast<double>(e.status.progress)));
      break;
    case cache::TaskState::Completed:
      set_item(d.get(), "status", py::new_text("completed"));
      // Written as a constant, so a completed task shows 1.0 whatever progress its entry last
      // stored.
      set_item(d.get(), "progress", py::new_float(1.0));
      break;
    case cache::TaskState::Failed:
      set_item(d.get(), "status", py::new_text("failed"));
      set_item(d.get(), "error", py::new_text(e.status.error));
      break;
  }
  return d.release();
}

// PyList_Append adds its own reference, so v drops the first one at the end of each turn. No ids
// give an empty list, not None.
PyObject* uint_list(const std::vector<uint64_t>& ids) {
  Ref list = Ref::steal(py::check(PyList_New(0)));
  for (uint64_t id : ids) {
    Ref v = Ref::steal(py::new_uint(id));
    py::check_status(PyList_Append(list.get(), v.get()));
  }
  return list.release();
}

}  // namespace

PyObject* task_dir_body(Call&) { return py::new_text(cache::path_text(require_tasks_dir().path)); }

PyObject* task_new_body(Call& call) {
  std::string_view kind = call.text("task_type");
  cache::WriteOutcome w;
  uint64_t id = cache::task_create(kind, 0, &w);
  // Raises only when a write was tried and left an error text; in the other cases the id is
  // returned.
  if (w.attempted && !w.error.empty()) py::raise(PyExc_OSError, w.error);
  return py::new_uint(id);
}

PyObject* task_info_body(Call& call) {
  uint64_t id = call.u64("task_id");
  require_tasks_dir();
  auto e = cache::task_load(id);
  // An id with no loadable entry answers None instead of raising.
  return e ? task_dict(*e) : py::none();
}

PyObject* task_list_body(Call&) {
  require_tasks_dir();
  std::vector<cache::TaskEntry> entries = cache::tasks_list_entries();
  Ref list = Ref::steal(py::check(PyList_New(0)));
  for (const auto& e : entries) {
    // task_dict hands over a new reference, which d owns until the list has its own.
    Ref d = Ref::steal(task_dict(e));
    py::check_status(PyList_Append(list.get(), d.get()));
  }
  return list.release();
}

PyObject* task_delete_body(Call& call) {
  uint64_t id = call.u64("task_id");
  require_tasks_dir();
  cache::task_delete_files(id);
  return py::none();
}

PyObject* task_cleanup_body(Call& call) {
  uint64_t hours = call.u64("max_age_hours");
  constexpr uint64_t kHour = 3600000;
  // The division tests for overflow before multiplying, and too large an age is held at the
  // maximum instead of wrapping to a small one that would match recent tasks. 24 hours give
  // 86400000 ms; 5124095576031 hours or more give the uint64 maximum.
  const uint64_t max_age = hours > std::numeric_limits<uint64_t>::max() / kHour ? std::numeric_limits<uint64_t>::max()
                                                                                : hours * kHour;
  require_tasks_dir();
  return py::new_uint(cache::tasks_cleanup_older(max_age));
}

PyObject* ml_checkpoint_list_body(Call&) {
  require_tasks_dir();
  return uint_list(cache::checkpoint_list_ids());
}

PyObject* ml_checkpoint_clear_body(Call& call) {
  cache::checkpoint_clear(call.u64("id"));
  return py::none();
}

}  // namespace zq::lib::bookkeeping
