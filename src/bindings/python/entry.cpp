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

CallScope::CallScope() {
  ++open_scopes;
  std::vector<PyObject*> drained;
  {
    std::lock_guard lock(pending_mutex);
    drained.swap(pending_decrefs);
  }
  for (PyObject* o : drained) Py_DECREF(o);
}

CallScope::~CallScope() { --open_scopes; }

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
    return row.body(call);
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
    return row.body(call);
  });
}

}  // namespace zq::py
