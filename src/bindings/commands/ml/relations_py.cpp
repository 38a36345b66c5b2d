/*
 * Checks how the arguments of an estimator call fit together and translates class labels between
 * Python's 64-bit values and the 32-bit codes of the cores. At fit, fit_class_labels returns the
 * codes and leaves the sorted distinct labels in the record's class_values, but only when some
 * label needs more than 32 bits. An empty class_values therefore means that codes and labels are
 * the same numbers, and the functions that map answers back rely on this. Column names are read by
 * one function both at fit and at later use, so both sides of the comparison follow the same
 * rules.
 */
#include "bindings/commands/ml/relations_py.hpp"

#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/commands/ml/tables_py.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "ml/linalg/finite_scan.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zq::ml {

using py::Ref;

namespace {

// The number of samples of an argument when it can be told from its shape or
// length alone: rows of a 2-D X (`rows` true) or values of a y.
std::optional<std::size_t> sample_count(PyObject* o, bool rows) {
  // For a list or tuple the length is the count, also when rows is true: the nesting is not looked
  // at here. An empty one counts as 0 samples, which is different from having no count.
  if (PyList_Check(o) || PyTuple_Check(o)) return static_cast<std::size_t>(PyObject_Length(o));
  // Owns the array made from an array-like. o is pointed at it further down, so held has to live
  // until the function returns.
  Ref held;
  if (!py::is_ndarray(o)) {
    // These may have a length, but it is not a number of samples: len("abc") is 3.
    if (PyUnicode_Check(o) || PyBytes_Check(o) || PyDict_Check(o)) return std::nullopt;
    if (!PyObject_HasAttrString(o, "__array__") && !PyObject_HasAttrString(o, "__array_interface__") &&
        !PyObject_HasAttrString(o, "__array_struct__"))
      return std::nullopt;
    if (PyObject_HasAttrString(o, "shape") && PyObject_HasAttrString(o, "__len__")) {
      // A frame or a series: its length is its number of rows.
      const Py_ssize_t n = PyObject_Length(o);
      if (n >= 0) return static_cast<std::size_t>(n);
      // A failed length leaves a Python exception pending. This is only a probe, so the exception
      // is cleared before answering that there is no count.
      PyErr_Clear();
      return std::nullopt;
    }
    held = numpy_array_like(o);
    if (!held) return std::nullopt;
    o = held.get();
  }
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  // X must have exactly two dimensions, while y needs at least one: a y of shape (5, 1) counts as
  // 5 samples and a 0-d array has no count.
  if (rows ? PyArray_NDIM(a) != 2 : PyArray_NDIM(a) < 1) return std::nullopt;
  return static_cast<std::size_t>(PyArray_DIM(a, 0));
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

void require_consistent_samples(std::size_t n_x, std::size_t n_y, const char* x_name, const char* y_name) {
  if (n_x != n_y)
    py::raise_value_error(std::string(x_name) + " and " + y_name + " have inconsistent numbers of samples: [" +
                          std::to_string(n_x) + ", " + std::to_string(n_y) + "]");
}

void require_consistent_samples(PyObject* x, PyObject* y, const char* x_name, const char* y_name) {
  // When either count cannot be told the check passes silently, and y is not examined at all if X
  // gave none.
  const std::optional<std::size_t> n_x = sample_count(x, true);
  if (!n_x) return;
  const std::optional<std::size_t> n_y = sample_count(y, false);
  if (n_y) require_consistent_samples(*n_x, *n_y, x_name, y_name);
}

void require_finite_result(std::span<const double> values, std::string_view what) {
  // The scan gives the index of the first bad value, or the size when there is none.
  if (linalg::first_non_finite(values) == values.size()) return;
  py::raise_value_error("the values overflow double precision: X is finite, but " + std::string(what) +
                        " not; scale X first (for example with StandardScaler)");
}

// ---- Class labels

namespace {

// Labels in 32 bits, or nothing when one does not fit: one pass over a 1-D
// array of 64-bit or 32-bit integers, the common form of y.
std::optional<std::vector<std::int32_t>> narrow_integer_array(PyObject* y) {
  // Subclasses (a masked array) take the general path, which reads what they mean.
  if (!py::is_ndarray(y) || !PyArray_CheckExact(y)) return std::nullopt;
  auto* a = reinterpret_cast<PyArrayObject*>(y);
  PyArray_Descr* d = PyArray_DESCR(a);
  // Elements are read below through plain pointers, so byte-swapped or misaligned data must not
  // get past this line. Kind 'i' is signed integers only; bool and unsigned arrays take the
  // general path.
  if (PyArray_NDIM(a) != 1 || d->kind != 'i' || !PyArray_ISNOTSWAPPED(a) || !PyArray_ISALIGNED(a)) return std::nullopt;
  // The stride is in bytes and need not equal the item size: y[::2] of an int64 array has a stride
  // of 16, and a reversed view has a negative one.
  const npy_intp n = PyArray_DIM(a, 0), stride = PyArray_STRIDE(a, 0);
  const char* base = PyArray_BYTES(a);
  std::vector<std::int32_t> out(static_cast<std::size_t>(n));
  if (PyArray_ITEMSIZE(a) == 4) {
    for (npy_intp i = 0; i < n; ++i) out[i] = *reinterpret_cast<const std::int32_t*>(base + i * stride);
    return out;
  }
  if (PyArray_ITEMSIZE(a) != 8) return std::nullopt;
  bool narrow = true;
  for (npy_intp i = 0; i < n; ++i) {
    const std::int64_t v = *reinterpret_cast<const std::int64_t*>(base + i * stride);
    out[i] = static_cast<std::int32_t>(v);
    // A value that changes in the cast did not fit: 4294967296 becomes 0 and compares unequal. The
    // loop still runs to its end, and the vector is dropped afterwards.
    narrow &= out[i] == v;
  }
  if (!narrow) return std::nullopt;
  return out;
}

}  // namespace

std::vector<std::int32_t> fit_class_labels(ShapedRecord& rec, PyObject* y) {
  // Labels kept by an earlier fit must go first. A refit on small labels returns early, and its
  // codes would otherwise be mapped through the old classes.
  rec.class_values.clear();
  if (std::optional<std::vector<std::int32_t>> narrow = narrow_integer_array(y)) return std::move(*narrow);
  const std::vector<std::int64_t> labels = model_labels64(y);
  std::vector<std::int32_t> out(labels.size());
  bool narrow = true;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    out[i] = static_cast<std::int32_t>(labels[i]);
    narrow &= out[i] == labels[i];
  }
  if (narrow) return out;
  // Codes become ranks among the sorted distinct labels. For 5000000000, 7, 5000000000 the classes
  // are 7 and 5000000000, and the codes 1, 0, 1. Every truncated value left in out is overwritten.
  std::vector<std::int64_t> classes = labels;
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  for (std::size_t i = 0; i < labels.size(); ++i)
    out[i] = static_cast<std::int32_t>(std::lower_bound(classes.begin(), classes.end(), labels[i]) - classes.begin());
  rec.class_values = std::move(classes);
  return out;
}

std::int64_t label_of_code(const ShapedRecord& rec, std::int32_t code) {
  // The bounds-checked at() throws on a code without a class. A negative code turns into a huge
  // index and is caught the same way.
  return rec.class_values.empty() ? code : rec.class_values.at(static_cast<std::size_t>(code));
}

double class_accuracy(const ShapedRecord& rec, std::span<const std::int32_t> predicted, std::span<const std::int64_t> y) {
  // The loop indexes predicted by the length of y, so the lengths have to agree before it starts.
  require_consistent_samples(predicted.size(), y.size());
  if (y.empty()) return 0.0;
  std::size_t equal = 0;
  // The comparison is between labels in 64 bits, not codes, so a label in y that fit never saw
  // simply counts as a miss.
  for (std::size_t i = 0; i < y.size(); ++i) equal += label_of_code(rec, predicted[i]) == y[i];
  return static_cast<double>(equal) / static_cast<double>(y.size());
}

PyObject* class_labels_list(const ShapedRecord& rec, std::span<const std::int32_t> classes) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(classes.size()))));
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::int32_t c = classes[i];
    // PyList_SET_ITEM takes over the new reference and does no checks, which suits a list just
    // created with empty slots.
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_int(label_of_code(rec, c)));
  }
  return list.release();
}

PyObject* labels_given(const ShapedRecord& rec, PyObject* codes) {
  py::require_numpy();
  // A copy is forced because the loop below writes into the array, and the caller's codes must
  // stay as they are. PyArray_FromAny takes over the descriptor reference, so it is not released
  // here.
  Ref wide = Ref::steal(py::check(PyArray_FromAny(codes, PyArray_DescrFromType(NPY_INT64), 1, 1,
                                                  NPY_ARRAY_CARRAY | NPY_ARRAY_ENSURECOPY | NPY_ARRAY_FORCECAST, nullptr)));
  if (!rec.class_values.empty()) {
    auto* a = reinterpret_cast<PyArrayObject*>(wide.get());
    auto* v = static_cast<std::int64_t*>(PyArray_DATA(a));
    const npy_intp n = PyArray_DIM(a, 0);
    // Each slot is read as a code and then overwritten with its label, so this may run only once
    // per copy.
    for (npy_intp i = 0; i < n; ++i) v[i] = rec.class_values.at(static_cast<std::size_t>(v[i]));
  }
  return wide.release();
}

// ---- Column names

std::optional<std::vector<std::string>> frame_column_names(PyObject* x) {
  if (is_table(x)) return table_column_names(x);
  if (py::is_ndarray(x) || PyList_Check(x) || PyTuple_Check(x) || !PyObject_HasAttrString(x, "columns") ||
      !PyObject_HasAttrString(x, "__array__"))
    return std::nullopt;
  Ref columns = Ref::steal(PyObject_GetAttrString(x, "columns"));
  if (!columns) {
    PyErr_Clear();
    return std::nullopt;
  }
  // Copying the columns into a list gives a real list for the unchecked item macros and keeps the
  // borrowed names alive during the loop.
  Ref items = Ref::steal(PySequence_List(columns.get()));
  if (!items) {
    PyErr_Clear();
    return std::nullopt;
  }
  std::vector<std::string> names;
  const Py_ssize_t n = PyList_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* name = PyList_GET_ITEM(items.get(), i);
    // One name that is not a str, as in columns "a" and 0, leaves the whole frame without names.
    if (!PyUnicode_Check(name)) return std::nullopt;
    names.emplace_back(py::to_text(name));
  }
  return names;
}

void require_fit_column_names(const ShapedRecord& rec, PyObject* x) { require_column_names(rec.feature_names, x); }

void require_column_names(const std::optional<std::vector<std::string>>& fit_names, PyObject* x) {
  if (!fit_names) return;
  const std::optional<std::vector<std::string>> given = frame_column_names(x);
  if (!given) return;
  const std::vector<std::string>& seen = *fit_names;
  // The shared positions are compared first, then the lengths. After a fit on a, b, c, the columns
  // a, c report column 1 as 'c' where fit saw 'b', while a, b report column 2, 'c', as missing.
  const std::size_t common = std::min(seen.size(), given->size());
  std::string difference;
  for (std::size_t i = 0; i < common && difference.empty(); ++i)
    if (seen[i] != (*given)[i])
      difference = "column " + std::to_string(i) + " is " + quoted((*given)[i]) + " where fit saw " + quoted(seen[i]);
  if (difference.empty() && given->size() > seen.size())
    difference = "column " + std::to_string(common) + " (" + quoted((*given)[common]) + ") was not seen in fit";
  if (difference.empty() && given->size() < seen.size())
    difference = "column " + std::to_string(common) + " (" + quoted(seen[common]) + ", seen in fit) is missing";
  if (!difference.empty())
    py::raise_value_error("the column names of X differ from those seen in fit: " + difference +
                          "; give the columns of the fit in its order");
}

PyObject* feature_names_getter(PyObject* self) {
  ShapedRecord& rec = shaped(self);
  // Held until the return, so the names are copied into the array under the borrow.
  py::ReadBorrow hold(self);
  return feature_names_array(rec.feature_names, rec.shape->name);
}

PyObject* feature_names_array(const std::optional<std::vector<std::string>>& names, std::string_view class_name) {
  if (!names)
    py::raise(PyExc_AttributeError, std::string(class_name) +
                                        " has no feature_names_in_: it is set by a fit on a DataFrame whose column "
                                        "names are all strings");
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(names->size()))));
  for (std::size_t i = 0; i < names->size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text((*names)[i]));
  py::require_numpy();
  // The object type keeps each name a Python str instead of a fixed-width NumPy string. Depth 1 is
  // both the minimum and the maximum, so the result is one-dimensional even without names.
  return py::check(PyArray_FromAny(list.get(), PyArray_DescrFromType(NPY_OBJECT), 1, 1, NPY_ARRAY_DEFAULT, nullptr));
}

}  // namespace zq::ml
