/*
 * Turns the X argument of a fit or a prediction into a row-major double view and builds the Python
 * lists that report learned values. The constructor picks the cheapest of three routes: reading
 * the array in place, widening float32, or copying through the shared extractor. Each route
 * refuses an empty shape before it looks at values. The value tests rest on one search for the
 * first refused position, where a result equal to the size means nothing was refused.
 */
#include "bindings/commands/ml/estimator_body_py.hpp"

#include "bindings/commands/ml/tables_py.hpp"
#include "bindings/commands/ml/widen_f32.hpp"
#include "bindings/python/numpy_api.hpp"
#include "ml/linalg/finite_scan.hpp"

#include <cmath>
#include <string>

namespace zq::ml {

using py::Ref;

namespace {

// The position of the first value of X the class cannot use; x.size() for none.
std::size_t first_refused(const linalg::MatrixView& x, MissingValues missing) {
  // Kept answers without reading X, so usable() is then true and refuse_unusable() does nothing.
  if (missing == MissingValues::Kept) return x.size();
  return linalg::first_non_finite({x.values, x.size()}, refused_kind(missing));
}

// Refuses the first value of X the class cannot use.
void refuse_values(const linalg::MatrixView& x, MissingValues missing) {
  const std::size_t at = first_refused(x, missing);
  if (at == x.size()) return;
  // Values lie row by row, so with 2 columns position 7 is row 3, column 1. The division is
  // reached only after a value was found, so n_cols is not zero here.
  const std::string where = " at row " + std::to_string(at / x.n_cols) + ", column " + std::to_string(at % x.n_cols);
  if (std::isnan(x.values[at]))
    py::raise_value_error("X contains NaN" + where +
                          ": this model has no rule for missing values; drop those rows or fill them first "
                          "(SimpleImputer)");
  py::raise_value_error("X contains infinity" + where +
                        (missing == MissingValues::NanMissing
                             ? ": every value must be finite or NaN (NaN is read as a missing value)"
                             : ": every value must be finite"));
}

// A model learns from, and answers for, at least one row of at least one value.
void refuse_empty(const linalg::MatrixView& x) {
  const std::string shape = " (shape (" + std::to_string(x.n_rows) + ", " + std::to_string(x.n_cols) + "))";
  // Rows are tested first, so a (0, 0) shape is reported as having no rows.
  if (x.n_rows == 0) py::raise_value_error("X has no rows" + shape + ": at least one sample is needed");
  if (x.n_cols == 0) py::raise_value_error("X has no columns" + shape + ": at least one feature is needed");
}

}  // namespace

void XInput::refuse_unusable(MissingValues missing) const { refuse_values(view_, missing); }

bool XInput::usable(MissingValues missing) const { return first_refused(view_, missing) == view_.size(); }

XInput::XInput(PyObject* x, MissingValues missing, bool check_now) {
  keep_ = numpy_array_like(x);  // the view may read it in place
  if (keep_) x = keep_.get();
  refuse_complex(x, "X");
  if (py::is_ndarray(x)) {
    auto* a = reinterpret_cast<PyArrayObject*>(x);
    // The view carries no strides, so only a packed array can be read in place; a transposed or
    // sliced one normally falls through to the extractor.
    if (PyArray_NDIM(a) == 2 && PyArray_TYPE(a) == NPY_FLOAT64 && PyArray_ISCARRAY_RO(a) &&
        PyArray_ISNOTSWAPPED(a)) {
      // When keep_ is empty the view borrows the caller's own array, which must stay alive and
      // unchanged while this object is used.
      view_ = {static_cast<const double*>(PyArray_DATA(a)), static_cast<std::size_t>(PyArray_DIM(a, 0)),
               static_cast<std::size_t>(PyArray_DIM(a, 1))};
      refuse_empty(view_);
      if (check_now) refuse_values(view_, missing);
      return;
    }
    if (PyArray_NDIM(a) == 2 && PyArray_TYPE(a) == NPY_FLOAT32 && PyArray_ISNOTSWAPPED(a) &&
        PyArray_ISALIGNED(a)) {
      // Made contiguous first (a no-op for a C-ordered array), then widened
      // on the pool with the finite test of each block.
      Ref packed = Ref::steal(py::check(reinterpret_cast<PyObject*>(PyArray_GETCONTIGUOUS(a))));
      auto* c = reinterpret_cast<PyArrayObject*>(packed.get());
      owned_.n_rows = static_cast<std::size_t>(PyArray_DIM(c, 0));
      owned_.n_cols = static_cast<std::size_t>(PyArray_DIM(c, 1));
      // Only the shape is read, so a null pointer will do, and an empty X is refused before the
      // buffer is allocated.
      refuse_empty({nullptr, owned_.n_rows, owned_.n_cols});
      const std::size_t n = owned_.n_rows * owned_.n_cols;
      owned_.data.assign(n, 0.0);
      const bool finite = copy_f32_rows_to_f64({static_cast<const float*>(PyArray_DATA(c)), n},
                                               widen_block_count(n), owned_.data,
                                               missing == MissingValues::NanMissing);
      view_ = {owned_.data.data(), owned_.n_rows, owned_.n_cols};
      // The finite test came with the widening, so its result is used even when check_now is
      // false. The second scan finds the position for the message, and under Kept it refuses
      // nothing.
      if (!finite) refuse_values(view_, missing);
      return;
    }
  }
  owned_ = ml_extract_matrix(x, "X");
  view_ = {owned_.data.data(), owned_.n_rows, owned_.n_cols};
  // An empty list arrives from the extractor as a 0 by 0 matrix and is refused here.
  refuse_empty(view_);
  if (check_now) refuse_values(view_, missing);
}

PyObject* float_list(const std::vector<double>& v) {
  // The list starts with null slots and each slot takes over the reference put in it; the Ref
  // drops a partly filled list if an exception leaves the loop.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  for (std::size_t i = 0; i < v.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_float(v[i]));
  return list.release();
}

PyObject* int_list(const std::vector<std::int32_t>& v) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  for (std::size_t i = 0; i < v.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_int(v[i]));
  return list.release();
}

PyObject* float_rows(const std::vector<std::vector<double>>& rows) {
  // Each row becomes its own new list, owned by the outer one, so rows may differ in length.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(rows.size()))));
  for (std::size_t i = 0; i < rows.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), float_list(rows[i]));
  return list.release();
}


}  // namespace zq::ml
