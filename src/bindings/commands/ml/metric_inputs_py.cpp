/*
 * Turns a Python argument of class labels into one contiguous run of 64-bit integers for the
 * metric cores. metric_labels sorts the argument into array or sequence; from_array then branches
 * on the dtype kind and hands object arrays over to from_items. Each path fills a different member
 * of LabelView (owned, buffer or keep) and points view at it, so the span is valid only as long as
 * that struct lives. Values that no int64 can hold exactly end in a Python error and are never
 * rounded or wrapped.
 */
#include "bindings/commands/ml/metric_inputs_py.hpp"

#include "ml/params/class_shape.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"

#include <cmath>
#include <string>

namespace zq::ml {

namespace {

std::string at(std::string_view name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

[[noreturn]] void refuse_texts(std::string_view name) {
  py::raise_value_error(std::string(name) +
                        ": string class labels are not supported; encode them as integers first (for example with "
                        "LabelEncoder)");
}

// An integral float within the 64-bit range, as that integer.
int64_t integral(double v, std::string_view name, size_t i) {
  // 2^63 is the first double past the range.
  if (std::isfinite(v) && v == std::trunc(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
    return static_cast<int64_t>(v);
  // The order of the tests matters: NaN differs from its own truncation and would read as
  // fractional, while infinity equals its own and would read as out of range. What reaches the
  // last text is whole and finite, such as 1e19.
  const std::string what = std::isnan(v)   ? " contains NaN"
                           : std::isinf(v) ? " contains infinity"
                           : v != std::trunc(v) ? " contains fractional values (" + plain_shortest(v) + ")"
                                                : " holds " + plain_shortest(v) + ", beyond the 64-bit integer range";
  py::raise_value_error(std::string(name) + what + " at index " + std::to_string(i) +
                        ": class labels must be integers");
}

// Every value as the integer it equals, in one pass that checks as it goes:
// false when some value is not an integer within the 64-bit range (the
// caller then finds it and says why).
bool integral_all(std::span<const double> v, int64_t* out) {
  bool all = true;
  for (size_t i = 0; i < v.size(); ++i) {
    const double x = v[i];
    const bool in_range = x >= -9223372036854775808.0 && x < 9223372036854775808.0;  // false for NaN
    // Casting an out-of-range double or NaN to an integer is undefined behaviour, so such values
    // are replaced by 0 before the cast.
    const int64_t k = in_range ? static_cast<int64_t>(x) : 0;
    out[i] = k;
    // Casting back exposes fractions: 2.5 becomes 2, and 2.0 differs from 2.5. The bitwise & keeps
    // the loop free of branches and early exits.
    all &= in_range & (static_cast<double>(k) == x);
  }
  return all;
}

int64_t item_label(PyObject* item, std::string_view name, size_t i, bool numpy) {
  // Floats go first because PyNumber_Index refuses them. The numpy flag guards PyArray_IsScalar,
  // which reads NumPy's API table and needs it loaded.
  if (PyFloat_Check(item) || (numpy && PyArray_IsScalar(item, Floating))) return integral(py::to_f64(item), name, i);
  if (PyUnicode_Check(item) || PyBytes_Check(item)) refuse_texts(name);
  py::Ref index = py::Ref::steal(PyNumber_Index(item));
  if (!index) py::rethrow_in_context(at(name, i) + ": ");
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(index.get(), &overflow);
  // On overflow the call returns -1 without setting a Python error, so the error is raised here.
  if (overflow != 0)
    py::raise_value_error(at(name, i) + ": the class label is beyond the 64-bit integer range");
  // -1 is also a legitimate label; only the error flag tells the two apart.
  if (v == -1 && PyErr_Occurred()) py::rethrow_in_context(at(name, i) + ": ");
  return v;
}

LabelView from_items(PyObject* y, std::string_view name) {
  // Texts are tested before PySequence_Check, which a str would pass, to be read as a list of
  // characters.
  if (PyUnicode_Check(y) || PyBytes_Check(y)) refuse_texts(name);
  if (!PySequence_Check(y))
    py::raise_type_error(std::string(name) + " must be a 1-D NumPy array, a pandas Series or a list of integer class "
                         "labels, not " + Py_TYPE(y)->tp_name);
  const bool numpy = py::numpy_loaded();
  const py::HeldItems items(y);
  LabelView out;
  py::reserve_items(out.owned, items.count());
  for (size_t i = 0; i < items.count(); ++i)
    out.owned.push_back(item_label(items[static_cast<Py_ssize_t>(i)], name, i, numpy));
  // Set after the last push_back, since growth of the vector would leave an earlier span dangling.
  out.view = out.owned;
  return out;
}

py::Ref cast(PyArrayObject* a, int typenum) {
  // FORCECAST lets NumPy narrow without complaint, so callers check ranges themselves.
  // PyArray_FromAny takes over the descriptor reference.
  return py::Ref::steal(py::check(PyArray_FromAny(reinterpret_cast<PyObject*>(a), PyArray_DescrFromType(typenum), 1,
                                                  1, NPY_ARRAY_CARRAY_RO | NPY_ARRAY_FORCECAST, nullptr)));
}

template <class T>
std::span<const T> values_of(const py::Ref& array) {
  auto* a = reinterpret_cast<PyArrayObject*>(array.get());
  return {static_cast<const T*>(PyArray_DATA(a)), static_cast<size_t>(PyArray_DIM(a, 0))};
}

LabelView from_array(py::Ref array, std::string_view name) {
  auto* a = reinterpret_cast<PyArrayObject*>(array.get());
  // A column of shape (5, 1) becomes 5 labels; a row of shape (1, 5) is refused below.
  if (PyArray_NDIM(a) == 2 && PyArray_DIM(a, 1) == 1) {
    array = py::Ref::steal(py::check(PyArray_Ravel(a, NPY_CORDER)));
    a = reinterpret_cast<PyArrayObject*>(array.get());
  }
  if (PyArray_NDIM(a) != 1)
    py::raise_value_error(std::string(name) + " must be one-dimensional (one label per sample): got an array with " +
                          std::to_string(PyArray_NDIM(a)) + " dimensions");
  const char kind = PyArray_DESCR(a)->kind;
  LabelView out;
  if (kind == 'U' || kind == 'S') refuse_texts(name);
  if (kind == 'O') return from_items(array.get(), name);
  if (kind == 'f') {
    const py::Ref wide = cast(a, NPY_FLOAT64);
    const std::span<const double> v = values_of<double>(wide);
    out.buffer.reset(new int64_t[v.size()]);  // every slot is written below
    if (!integral_all(v, out.buffer.get()))
      for (size_t i = 0; i < v.size(); ++i) integral(v[i], name, i);  // raises at the first that is not
    out.view = {out.buffer.get(), v.size()};
    return out;
  }
  if (kind == 'u' && PyArray_ITEMSIZE(a) == 8) {
    // Only 64-bit unsigned values can exceed int64. The check precedes the forced cast, which
    // would turn 2^63 into a negative label.
    const py::Ref wide = cast(a, NPY_UINT64);
    const std::span<const uint64_t> v = values_of<uint64_t>(wide);
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] > static_cast<uint64_t>(INT64_MAX))
        py::raise_value_error(at(name, i) + ": the class label is beyond the 64-bit integer range");
  } else if (kind != 'i' && kind != 'u' && kind != 'b') {
    py::raise_value_error(std::string(name) + ": class labels must be integers, not an array of dtype kind '" +
                          std::string(1, kind) + "'");
  }
  // In place when the array already is contiguous int64; NumPy's copy otherwise.
  out.keep = cast(a, NPY_INT64);
  out.view = values_of<int64_t>(out.keep);
  return out;
}

}  // namespace

LabelView metric_labels(const py::Call& call, std::string_view name) {
  PyObject* y = call.arg(name);
  if (py::Ref like = numpy_array_like(y)) return from_array(std::move(like), name);
  if (py::is_ndarray(y)) return from_array(py::Ref::borrow(y), name);
  return from_items(y, name);
}

}  // namespace zq::ml
