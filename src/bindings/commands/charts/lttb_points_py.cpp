#include "bindings/commands/charts/lttb_points_py.hpp"

#include <optional>
#include <string>

#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::charts {

namespace {

constexpr std::string_view kRealPoints = "points must be real numbers";

// A coordinate of point i: any number Python converts but a complex one,
// whose conversion would keep only its real part.
double coordinate(PyObject* c, size_t i, int k) {
  if (is_complex_number(c))
    refuse_complex_number("input[" + std::to_string(i) + "][" + std::to_string(k) + "]", c, kRealPoints);
  return py::to_f64(c);
}

// Point i by the general rules: any tuple of two numbers Python converts
// (the caller holds the item).
void append_point(std::vector<double>& out, PyObject* item, size_t i) {
  PyObject* t = py::to_tuple(item);
  const Py_ssize_t len = PyTuple_GET_SIZE(t);
  if (len != 2) py::raise_type_error("expected tuple of length 2, but got tuple of length " + std::to_string(len));
  const double x = coordinate(PyTuple_GET_ITEM(t, 0), i, 0);
  const double y = coordinate(PyTuple_GET_ITEM(t, 1), i, 1);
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
  if (PyTypeNum_ISCOMPLEX(PyArray_TYPE(arr))) {
    if (PyArray_DIM(arr, 0) == 0) return true;  // no point to refuse
    py::Ref first = py::Ref::steal(py::check(PyArray_GETITEM(arr, static_cast<const char*>(PyArray_DATA(arr)))));
    refuse_complex_number("input[0][0]", first.get(), kRealPoints);
  }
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
  // A masked array's hidden values are no points: with nothing masked it is
  // its data, with a masked entry there is no point to put in its place.
  if (std::optional<ContainerItems> c = is_masked_array(o) ? container_items(o) : std::nullopt) {
    if (!py::is_ndarray_quiet(c->items.get()))
      py::raise_value_error("argument 'input': the masked entries of a masked array have no value to thin; "
                            "fill or drop them first");
    if (read_array(c->items.get(), pts)) return pts;
  }
  if (read_array(o, pts)) return pts;
  py::check_item_sequence(o);
  std::vector<double>& out = pts.storage;
  size_t i = 0;
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    // Plain points are read from the sequence's own storage: no Python code
    // runs while they are, so the sequence cannot change under the walk, and
    // the room is backed by the items it holds.
    const size_t n = static_cast<size_t>(Py_SIZE(o));
    PyObject* const* items = PyList_CheckExact(o) ? reinterpret_cast<PyListObject*>(o)->ob_item
                                                  : reinterpret_cast<PyTupleObject*>(o)->ob_item;
    out.reserve(2 * n);
    while (i < n && append_plain_point(out, items[i])) ++i;
    if (i == n) {
      pts.data = out.data();
      pts.n = n;
      return pts;
    }
  }
  // From the first other point on, the items are held while they convert
  // (nothing has run yet, so they are the same items from index i).
  const py::HeldItems held(o);
  py::reserve_items(out, 2 * held.count());
  for (; i < held.count(); ++i) {
    PyObject* item = held[static_cast<Py_ssize_t>(i)];
    if (!append_plain_point(out, item)) append_point(out, item, i);
  }
  pts.data = out.data();
  pts.n = out.size() / 2;
  return pts;
}

}  // namespace zq::charts
