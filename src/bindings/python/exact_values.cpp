/*
 * Turns plain Python values into C++ ones by testing the exact type first and then reading the
 * object's own storage. The scalar readers serve the list reader, which in turn serves the row
 * reader; a value that is neither list nor tuple goes on to the NumPy path. After a false answer
 * the output must be discarded, since a list may have been resized and partly filled before the
 * item that failed.
 */
#include "bindings/python/exact_values.hpp"

#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::py {

bool exact_i64(PyObject* o, int64_t& out) {
  // The exact test also turns away bool, which is a subclass of int.
  if (!PyLong_CheckExact(o)) return false;
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
  // -1 is also a valid result, so it counts as failure only with an error set: the int -1 is
  // accepted, while 2**63 sets `overflow` to 1 and is refused.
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

// A well-made exact NumPy array of `ndim` dimensions: C-contiguous, aligned,
// native byte order, float64 or int64. Null otherwise.
PyArrayObject* plain_array(PyObject* o, int ndim) {
  bool loaded = false;
  try {
    // PyArray_CheckExact reads NumPy's API table, so the table must be ready before that test
    // runs.
    loaded = numpy_loaded();
  } catch (const ErrorAlreadySet&) {
    PyErr_Clear();
    return nullptr;
  }
  if (!loaded || !PyArray_CheckExact(o)) return nullptr;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  // Read-only arrays pass too, since the data is only copied out.
  if (PyArray_NDIM(a) != ndim || !PyArray_ISCARRAY_RO(a) || !PyArray_ISNOTSWAPPED(a)) return nullptr;
  const int type = PyArray_TYPE(a);
  return type == NPY_FLOAT64 || type == NPY_INT64 ? a : nullptr;
}

void copy_numbers(const PyArrayObject* a, const char* data, size_t n, std::vector<double>& out) {
  if (PyArray_TYPE(a) == NPY_FLOAT64) {
    const auto* d = reinterpret_cast<const double*>(data);
    out.assign(d, d + n);
    return;
  }
  const auto* d = reinterpret_cast<const int64_t*>(data);
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<double>(d[i]);
}

bool array_f64_list(PyObject* o, std::vector<double>& out) {
  PyArrayObject* a = plain_array(o, 1);
  if (a == nullptr) return false;
  copy_numbers(a, static_cast<const char*>(PyArray_DATA(a)), static_cast<size_t>(PyArray_DIM(a, 0)), out);
  return true;
}

bool array_f64_rows(PyObject* o, std::vector<std::vector<double>>& out) {
  PyArrayObject* a = plain_array(o, 2);
  if (a == nullptr) return false;
  const size_t rows = static_cast<size_t>(PyArray_DIM(a, 0)), cols = static_cast<size_t>(PyArray_DIM(a, 1));
  const auto* data = static_cast<const char*>(PyArray_DATA(a));
  out.resize(rows);
  // Both accepted types are 8 bytes wide and the rows lie back to back: in a 2 by 3 matrix row 1
  // starts at byte 1 * 3 * 8 = 24.
  for (size_t r = 0; r < rows; ++r) copy_numbers(a, data + r * cols * 8, cols, out[r]);
  return true;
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

bool exact_f64_rows(PyObject* o, std::vector<std::vector<double>>& out) {
  std::span<PyObject* const> rows;
  if (!exact_items(o, rows)) return array_f64_rows(o, out);
  // Rows are read independently, so they may differ in length and mix lists, tuples and vectors.
  out.resize(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    if (!exact_f64_list(rows[r], out[r])) return false;
  return true;
}

}  // namespace zq::py
