#define ZQ_NUMPY_API_OWNER
#include "bindings/python/numpy_api.hpp"

#include "bindings/python/errors.hpp"

namespace zq::py {

namespace {
bool api_ready = false;  // written under the interpreter lock

bool ready_api() {
  if (api_ready) return true;
  if (_import_array() < 0) return false;
  api_ready = true;
  return true;
}
}  // namespace

bool numpy_loaded() {
  if (api_ready) return true;
  // Asked of every argument a builder reads while NumPy is not imported:
  // the module table looked up by one interned name, not by a new text
  // (made and hashed) for "modules" and for "numpy" at each call.
  static PyObject* name = nullptr;  // kept for the process, made under the interpreter lock
  if (name == nullptr && (name = PyUnicode_InternFromString("numpy")) == nullptr) PyErr_Clear();
  PyObject* modules = PyImport_GetModuleDict();
  if (modules == nullptr) return false;
  if ((name ? PyDict_GetItem(modules, name) : PyDict_GetItemString(modules, "numpy")) == nullptr) return false;
  if (!ready_api()) throw_current_error();
  return true;
}

void require_numpy() {
  if (!ready_api()) throw_current_error();
}

bool is_ndarray(PyObject* o) { return numpy_loaded() && PyArray_Check(o); }

bool is_ndarray_quiet(PyObject* o) noexcept {
  try {
    return is_ndarray(o);
  } catch (...) {
    PyErr_Clear();
    return false;
  }
}

}  // namespace zq::py
