#include "bindings/python/entry.hpp"

#include <deque>
#include <mutex>
#include <vector>

namespace zq::py {

namespace {
thread_local int open_scopes = 0;
std::mutex pending_mutex;
std::vector<PyObject*> pending_decrefs;  // guarded by pending_mutex
}  // namespace

void defer_decref(PyObject* o) {
  if (o == nullptr) return;
  if (PyGILState_Check()) {
    Py_DECREF(o);
    return;
  }
  std::lock_guard lock(pending_mutex);
  pending_decrefs.push_back(o);
}

bool python_signals_raised() noexcept {
  if (PyGILState_Check()) return PyErr_CheckSignals() != 0;
  const PyGILState_STATE held = PyGILState_Ensure();
  const bool raised = PyErr_CheckSignals() != 0;
  PyGILState_Release(held);
  return raised;
}

CallScope::CallScope() : interrupts_(python_signals_raised) {
  ++open_scopes;
  std::vector<PyObject*> drained;
  {
    std::lock_guard lock(pending_mutex);
    drained.swap(pending_decrefs);
  }
  for (PyObject* o : drained) Py_DECREF(o);
}

CallScope::~CallScope() { --open_scopes; }

namespace {
// Whether `source` is an item of a list or tuple, or a value of a dict.
bool holds_directly(PyObject* container, const void* source) {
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

void raise_not_implemented(const char* name) {
  raise(PyExc_NotImplementedError, std::string(name) + " is not implemented yet");
}

const char* signature_doc(const char* name, const char* signature) {
  static std::deque<std::string> docs;  // written under the interpreter lock
  docs.push_back(std::string(name) + signature + "\n--\n\n");
  return docs.back().c_str();
}

PyObject* run_row(const FunctionRow& row, const ArgumentSpec& spec, PyObject* self, PyObject* const* args,
                  Py_ssize_t nargs, PyObject* kwnames) noexcept {
  CallScope scope;
  return guarded([&]() -> PyObject* {
    BoundArguments bound;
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
