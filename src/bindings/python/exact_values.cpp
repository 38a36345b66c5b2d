#include "bindings/python/exact_values.hpp"

#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::py {

bool exact_i64(PyObject* o, int64_t& out) {
  if (!PyLong_CheckExact(o)) return false;
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
  if (overflow != 0 || (v == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return false;
  }
  out = v;
  return true;
}

bool exact_f64(PyObject* o, double& out) {
  if (PyFloat_CheckExact(o)) {
    out = PyFloat_AS_DOUBLE(o);
    return true;
  }
  int64_t i = 0;
  if (!exact_i64(o, i)) return false;
  out = static_cast<double>(i);
  return true;
}

bool exact_text(PyObject* o, std::string& out) {
  if (!PyUnicode_CheckExact(o)) return false;
  Py_ssize_t n = 0;
  const char* s = PyUnicode_AsUTF8AndSize(o, &n);
  if (s == nullptr) {  // lone surrogates
    PyErr_Clear();
    return false;
  }
  out.assign(s, static_cast<size_t>(n));
  return true;
}

bool exact_items(PyObject* o, std::span<PyObject* const>& items) {
  if (PyList_CheckExact(o)) {
    items = {reinterpret_cast<PyListObject*>(o)->ob_item, static_cast<size_t>(PyList_GET_SIZE(o))};
    return true;
  }
  if (PyTuple_CheckExact(o)) {
    items = {&PyTuple_GET_ITEM(o, 0), static_cast<size_t>(PyTuple_GET_SIZE(o))};
    return true;
  }
  return false;
}

namespace {

bool array_f64_list(PyObject* o, std::vector<double>& out) {
  bool loaded = false;
  try {
    loaded = numpy_loaded();
  } catch (const ErrorAlreadySet&) {
    PyErr_Clear();
    return false;
  }
  if (!loaded || !PyArray_CheckExact(o)) return false;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  if (PyArray_NDIM(a) != 1 || !PyArray_ISCARRAY_RO(a) || !PyArray_ISNOTSWAPPED(a)) return false;
  const size_t n = static_cast<size_t>(PyArray_DIM(a, 0));
  switch (PyArray_TYPE(a)) {
    case NPY_FLOAT64: {
      const auto* d = static_cast<const double*>(PyArray_DATA(a));
      out.assign(d, d + n);
      return true;
    }
    case NPY_INT64: {
      const auto* d = static_cast<const int64_t*>(PyArray_DATA(a));
      out.resize(n);
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<double>(d[i]);
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool exact_f64_list(PyObject* o, std::vector<double>& out) {
  std::span<PyObject* const> items;
  if (!exact_items(o, items)) return array_f64_list(o, out);
  out.resize(items.size());  // as many as the sequence really holds
  for (size_t i = 0; i < items.size(); ++i)
    if (!exact_f64(items[i], out[i])) return false;
  return true;
}

}  // namespace zq::py
