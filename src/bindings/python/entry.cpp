/*
 * Runs a Python call through a native row: a CallScope opens, the arguments are bound to the
 * parsed signature and the row's body runs on them, all inside guarded, so a failure reaches the
 * interpreter as null with an exception set. The rest serves that path. Reference drops made
 * without the interpreter lock wait in a mutex-guarded list until a CallScope drains it, and
 * memory failures are worded by searching the bound arguments for one to name.
 */
#include "bindings/python/entry.hpp"

#include "bindings/python/allow_threads.hpp"
#include "bindings/python/numpy_api.hpp"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace zq::py {

namespace {
std::mutex pending_mutex;
std::vector<PyObject*> pending_decrefs;  // guarded by pending_mutex
}  // namespace

// With the lock held the drop happens at once. Otherwise the pointer is only queued, since
// changing a reference count without the lock would race with the interpreter; the object then
// lives on until a CallScope next opens.
void defer_decref(PyObject* o) {
  if (o == nullptr) return;
  if (lock_held_here()) {
    Py_DECREF(o);
    return;
  }
  std::lock_guard lock(pending_mutex);
  pending_decrefs.push_back(o);
}

bool python_signals_raised() noexcept {
  bool raised = false;
  // The poll runs on the thread serving the call, which entered holding the
  // lock: the lock is taken back, if the call released it, through that
  // thread's own state.
  try {
    // A nonzero result leaves the handler's exception set for the caller to find. Nothing may
    // escape from here, because an exception leaving a noexcept function ends the process.
    with_lock_held([&] { raised = PyErr_CheckSignals() != 0; });
  } catch (...) {
  }
  return raised;
}

CallScope::CallScope() : interrupts_(python_signals_raised) {
  ++lock_detail::entered;
  std::vector<PyObject*> drained;
  {
    std::lock_guard lock(pending_mutex);
    // The list is swapped out and the mutex released before the drops: a Py_DECREF can run a
    // finaliser that opens another CallScope, which would lock the same non-recursive mutex and
    // hang.
    drained.swap(pending_decrefs);
  }
  for (PyObject* o : drained) Py_DECREF(o);
}

CallScope::~CallScope() { --lock_detail::entered; }

namespace {
// Whether `source` is an item of a list or tuple, or a value of a dict.
bool holds_directly(PyObject* container, const void* source) {
  // Compares addresses only, so no Python code runs and the container cannot change during the
  // scan.
  if (PyList_Check(container) || PyTuple_Check(container)) {
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(container);
    PyObject** items = PySequence_Fast_ITEMS(container);
    for (Py_ssize_t i = 0; i < n; ++i)
      if (items[i] == source) return true;
  } else if (PyDict_Check(container)) {
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(container, &pos, &key, &value))
      if (value == source) return true;
  }
  return false;
}

std::string keyword_text(PyObject* key) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
  if (utf8 == nullptr) {
    PyErr_Clear();
    return "an argument";
  }
  return std::string(utf8, static_cast<size_t>(size));
}
}  // namespace

std::string refused_argument_name(const ArgumentSpec& spec, const BoundArguments& bound, const void* source) {
  // Whole arguments are tried before contents, so a direct match beats an earlier container. For
  // f(a=[x], b=x) with x as the source, depth 0 answers b and the list in a is not opened.
  for (int depth = 0; depth < 2; ++depth) {
    auto found = [&](PyObject* o) { return o != nullptr && (depth == 0 ? o == source : holds_directly(o, source)); };
    for (size_t i = 0; i < bound.slots.size() && i < spec.params.size(); ++i)
      if (found(bound.slots[i])) return spec.params[i].name;
    if (bound.extra_kwargs != nullptr) {
      Py_ssize_t pos = 0;
      PyObject *key = nullptr, *value = nullptr;
      while (PyDict_Next(bound.extra_kwargs, &pos, &key, &value))
        if (found(value)) return keyword_text(key);
    }
  }
  return "an argument";
}

namespace {

// "2000000 × 10 values of X" for the largest array or list the call was
// handed (a list by the items it really holds), or empty.
std::string largest_argument(const ArgumentSpec& spec, const BoundArguments& bound) {
  std::string best;
  double most = 0.0;
  auto consider = [&](std::string_view name, PyObject* o) {
    if (o == nullptr) return;
    std::string size;
    double count = 0.0;
    if (is_ndarray_quiet(o)) {
      auto* a = reinterpret_cast<PyArrayObject*>(o);
      count = 1.0;
      for (int d = 0; d < PyArray_NDIM(a); ++d) {
        if (d) size += " \u00d7 ";
        size += std::to_string(PyArray_DIM(a, d));
        count *= static_cast<double>(PyArray_DIM(a, d));
      }
      size += " values";
    } else if (PyList_Check(o) || PyTuple_Check(o)) {
      count = static_cast<double>(PySequence_Fast_GET_SIZE(o));
      size = std::to_string(PySequence_Fast_GET_SIZE(o)) + " items";
    } else {
      return;
    }
    // A tie keeps the earlier argument, and an empty one is never named. A 2000000 × 10 array
    // counts 20000000 and beats a list of 5000 items.
    if (count <= most) return;
    most = count;
    best = size + " of " + std::string(name);
  };
  for (size_t i = 0; i < bound.slots.size() && i < spec.params.size(); ++i) consider(spec.params[i].name, bound.slots[i]);
  if (bound.extra_kwargs != nullptr) {
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(bound.extra_kwargs, &pos, &key, &value)) {
      const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8(key) : nullptr;
      if (name == nullptr) {
        PyErr_Clear();
        continue;
      }
      consider(name, value);
    }
  }
  return best;
}

}  // namespace

void raise_memory_error(const ArgumentSpec& spec, const BoundArguments& bound, const std::bad_alloc& failure) {
  // A constructor goes by its class name alone, other methods by class and function joined with a
  // dot.
  const std::string call = spec.class_name.empty()   ? spec.func_name
                           : spec.func_name == "__new__" ? spec.class_name
                                                         : spec.class_name + "." + spec.func_name;
  const auto* failed = dynamic_cast<const AllocationFailed*>(&failure);
  std::string work = failed != nullptr ? failed->work() : "";
  if (work.empty()) work = largest_argument(spec, bound);
  std::string message = call + ": " + (work.empty() ? std::string("the call needs") : work + " need");
  if (failed == nullptr) {
    message += " more memory than is left";
  } else {
    // Rounds to the nearest megabyte but never shows 0: 1600000 bytes give 2, while 300000 give 0
    // and are lifted to 1.
    const std::size_t megabytes = std::max<std::size_t>(1, (failed->bytes() + 500000) / 1000000);
    message += " about " + std::to_string(megabytes) + " MB, more than memory can give";
  }
  raise(PyExc_MemoryError, message);
}

void raise_not_implemented(const char* name) {
  raise(PyExc_NotImplementedError, std::string(name) + " is not implemented yet");
}

const char* signature_doc(const char* name, const char* signature, const char* help) {
  // A deque leaves its elements in place on push_back, so pointers handed out earlier stay valid;
  // a vector could move the strings and leave method tables pointing at freed text.
  static std::deque<std::string> docs;  // written under the interpreter lock
  docs.push_back(std::string(name) + signature + "\n--\n\n" + (help ? help : ""));
  return docs.back().c_str();
}

PyObject* run_row(const FunctionRow& row, const ArgumentSpec& spec, PyObject* self, PyObject* const* args,
                  Py_ssize_t nargs, PyObject* kwnames) noexcept {
  CallScope scope;
  return guarded([&]() -> PyObject* {
    BoundArguments bound;
    // Binding comes before the null-body test, so wrong arguments are reported even for a row with
    // no body. run_bound sits inside guarded so that memory failures name the call before the
    // general handlers see them.
    bind_fastcall(spec, args, nargs, kwnames, bound);
    if (row.body == nullptr) raise_not_implemented(row.name);
    Call call(self, spec, bound);
    return run_bound(spec, bound, [&] { return row.body(call); });
  });
}

PyObject* run_row_tuple(const FunctionRow& row, const ArgumentSpec& spec, PyObject* self, PyObject* args,
                        PyObject* kwargs) noexcept {
  CallScope scope;
  return guarded([&]() -> PyObject* {
    BoundArguments bound;
    bind_tuple_dict(spec, args, kwargs, bound);
    if (row.body == nullptr) raise_not_implemented(row.name);
    Call call(self, spec, bound);
    return run_bound(spec, bound, [&] { return row.body(call); });
  });
}

}  // namespace zq::py
