#include "bindings/commands/charts/lttb_points_py.hpp"

#include <string>

#include "bindings/python/convert.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::charts {

namespace {

// One point by the general rules: any tuple of two numbers Python converts.
// The item is held while its numbers convert, as __float__ may run any code.
void append_point(std::vector<double>& out, PyObject* item) {
  py::Ref hold = py::Ref::borrow(item);
  PyObject* t = py::to_tuple(item);
  const Py_ssize_t len = PyTuple_GET_SIZE(t);
  if (len != 2) py::raise_type_error("expected tuple of length 2, but got tuple of length " + std::to_string(len));
  const double x = py::to_f64(PyTuple_GET_ITEM(t, 0));
  const double y = py::to_f64(PyTuple_GET_ITEM(t, 1));
  out.push_back(x);
  out.push_back(y);
}

// The common case, with no Python code run: an exact tuple of two floats.
inline bool append_plain_point(std::vector<double>& out, PyObject* item) {
  if (!PyTuple_CheckExact(item) || PyTuple_GET_SIZE(item) != 2) return false;
  PyObject* x = PyTuple_GET_ITEM(item, 0);
  PyObject* y = PyTuple_GET_ITEM(item, 1);
  if (!PyFloat_CheckExact(x) || !PyFloat_CheckExact(y)) return false;
  out.push_back(PyFloat_AS_DOUBLE(x));
  out.push_back(PyFloat_AS_DOUBLE(y));
  return true;
}

bool read_array(PyObject* o, LttbPoints& pts) {
  if (!py::is_ndarray(o)) return false;
  auto* arr = reinterpret_cast<PyArrayObject*>(o);
  if (PyArray_NDIM(arr) != 2 || PyArray_DIM(arr, 1) != 2) return false;
  PyObject* c = PyArray_FROMANY(o, NPY_DOUBLE, 2, 2, NPY_ARRAY_IN_ARRAY);
  pts.array = py::Ref::steal(py::check(c));
  auto* ca = reinterpret_cast<PyArrayObject*>(c);
  pts.data = static_cast<const double*>(PyArray_DATA(ca));
  pts.n = static_cast<size_t>(PyArray_DIM(ca, 0));
  return true;
}

}  // namespace

LttbPoints read_lttb_points(PyObject* o) {
  LttbPoints pts;
  if (read_array(o, pts)) return pts;
  py::check_item_sequence(o);
  std::vector<double>& out = pts.storage;
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    // Walked by index with the length read again at every step, as the
    // list's own iterator does: a point's __float__ may shrink the list.
    // The room reserved is backed by the items the sequence holds now.
    const bool list = PyList_CheckExact(o);
    out.reserve(2 * static_cast<size_t>(Py_SIZE(o)));
    for (Py_ssize_t i = 0; i < Py_SIZE(o); ++i) {
      PyObject* item = list ? PyList_GET_ITEM(o, i) : PyTuple_GET_ITEM(o, i);
      if (!append_plain_point(out, item)) append_point(out, item);
    }
  } else {
    // Any other sequence: its iterator, and no room taken from a length it
    // may not back (range(2**40) holds no tuple to read).
    py::Ref it = py::Ref::steal(py::check(PyObject_GetIter(o)));
    while (py::Ref item = py::Ref::steal(PyIter_Next(it.get()))) append_point(out, item.get());
    if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
  }
  pts.data = out.data();
  pts.n = out.size() / 2;
  return pts;
}

}  // namespace zq::charts
