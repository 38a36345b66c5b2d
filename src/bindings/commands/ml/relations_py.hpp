// Relations between the arguments of an estimator call, checked once per call
// where the instance meets Python: X and y of one length, the class labels
// given kept exactly (64 bits) whatever the core holds, and the column names
// of a DataFrame seen at fit asked for again at every later use.
#pragma once
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/python/call.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ml {

// ---- Lengths

// "X and y have inconsistent numbers of samples: [2, 3]" when both lengths
// can be told without reading the values (arrays, frames, lists, tuples and
// array-likes); anything else is left to the readers, whose errors name it.
void require_consistent_samples(PyObject* x, PyObject* y, const char* x_name = "X", const char* y_name = "y");
// The same for counts already read.
void require_consistent_samples(std::size_t n_x, std::size_t n_y, const char* x_name = "X", const char* y_name = "y");

// ---- Results

// Refuses a result that is not finite although X was (checked before): the
// computation overflowed double precision. `what` names the result with its
// verb ("the fitted coefficients are").
void require_finite_result(std::span<const double> values, std::string_view what);

// ---- Class labels

// The labels of a fit as the 32-bit values the cores learn. Labels that fit
// 32 bits are taken as they are; otherwise each is replaced by its rank among
// the distinct labels, which keeps their order (and so the order of classes_
// and of the probability columns), and the labels themselves are kept in the
// record to map the answers back.
std::vector<std::int32_t> fit_class_labels(ShapedRecord& rec, PyObject* y);
// The label given at fit that a core's class value stands for.
std::int64_t label_of_code(const ShapedRecord& rec, std::int32_t code);
// The share of predictions (class values of the core) equal to the labels y;
// the two must be of one length.
double class_accuracy(const ShapedRecord& rec, std::span<const std::int32_t> predicted, std::span<const std::int64_t> y);
// classes_ of a fitted model whose core holds `classes`: a new list of ints.
PyObject* class_labels_list(const ShapedRecord& rec, std::span<const std::int32_t> classes);
// A prediction of class codes (a 1-D integer array) as a new int64 array of
// the labels given at fit.
PyObject* labels_given(const ShapedRecord& rec, PyObject* codes);

// ---- Column names

// The column names of a pandas DataFrame (or any object with `columns`) when
// every one is a str; empty otherwise.
std::optional<std::vector<std::string>> frame_column_names(PyObject* x);
// Refuses a DataFrame whose column names differ, in set or order, from those
// seen at fit, naming the first difference. Arrays and frames without string
// names are not compared.
void require_fit_column_names(const ShapedRecord& rec, PyObject* x);
// The same for classes that keep the names of their fit themselves.
void require_column_names(const std::optional<std::vector<std::string>>& fit_names, PyObject* x);
// The names of a fit as feature_names_in_ gives them.
PyObject* feature_names_array(const std::optional<std::vector<std::string>>& names, std::string_view class_name);
// feature_names_getter (class_shape_py.hpp) gives the names seen at fit as a
// NumPy object array, and AttributeError when the fit saw no string names.

// ---- Method wrappers, for the class rows

// A fit on X alone (fit, partial_fit, fit_transform of a transformer): the
// parameters are checked first, and once it succeeds the instance is trained and keeps the column names X had.
template <py::Body B>
PyObject* fits_x(py::Call& call) {
  require_valid_params(call.self());
  std::optional<std::vector<std::string>> names = frame_column_names(call.arg("x"));
  PyObject* out = B(call);
  if (out != nullptr) {
    ShapedRecord& rec = shaped(call.self());
    rec.fitted = true;
    rec.feature_names = std::move(names);
  }
  return out;
}

// A fit on X and y: their lengths first.
template <py::Body B>
PyObject* fits_xy(py::Call& call) {
  require_consistent_samples(call.arg("x"), call.arg("y"));
  return fits_x<B>(call);
}

// A use of a trained instance on X (predict, transform, ...).
template <py::Body B>
PyObject* applies_x(py::Call& call) {
  require_fitted(call.self());
  require_fit_column_names(shaped(call.self()), call.arg("x"));
  return B(call);
}

// score(X, y) of a trained instance.
template <py::Body B>
PyObject* scores_xy(py::Call& call) {
  require_fitted(call.self());
  require_consistent_samples(call.arg("x"), call.arg("y"));
  require_fit_column_names(shaped(call.self()), call.arg("x"));
  return B(call);
}

// predict of a classifier: the class codes of the core as the labels given.
template <py::Body B>
PyObject* predicts_labels(py::Call& call) {
  PyObject* out = applies_x<B>(call);
  if (out == nullptr) return nullptr;
  py::Ref codes = py::Ref::steal(out);
  return labels_given(shaped(call.self()), codes.get());
}

}  // namespace zq::ml
