// Reading feature matrices, labels and targets from Python objects (NumPy
// arrays through tight loops, anything else item by item), and handing
// native vectors back to Python as NumPy arrays without a copy.
#pragma once
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"

#include <span>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq::ml {

struct Matrix {
  std::vector<double> data;  // row-major, n_rows x n_cols
  size_t n_rows = 0;
  size_t n_cols = 0;
};

// Readers: their errors are raised as they are (no argument prefix). An
// object NumPy can read that is not itself an array, list, tuple or str (a
// pandas DataFrame, anything with __array__ or the array interface) is read
// through NumPy first; so is a numeric matrix of a type no array path takes.
// With `name`, the matrix reader tells where an unreadable row or item lies
// ("X[3][1]: must be real number, not NoneType") and, for an x of no
// accepted form, which forms it takes.
Matrix ml_extract_matrix(PyObject* x, const char* name = nullptr);
std::vector<int32_t> ml_extract_labels(PyObject* y);
std::vector<double> ml_extract_targets(PyObject* y);

// The NumPy array of an array-like that is not an array, list, tuple or str;
// empty for those and for objects that offer no array form.
py::Ref numpy_array_like(PyObject* o);

// What the estimators read as y: the forms above plus NumPy array-likes and
// a column vector of shape (n, 1), read as (n,); refused in words that name
// the argument: a y of more than one column, NaN and infinities, and for
// class labels floats with a fractional part (integral floats are classes)
// and texts.
// Class labels are read exactly as 64-bit integers: an integer beyond that
// range, or a float beyond 2**53 (which may stand for several integers), is
// refused naming y and the index. model_labels, for callers whose cores take
// 32-bit labels, refuses a label beyond 32 bits in the same words.
std::vector<int64_t> model_labels64(PyObject* y, std::string_view name = "y");
std::vector<int32_t> model_labels(PyObject* y, std::string_view name = "y");
std::vector<double> model_targets(PyObject* y, std::string_view name = "y");
// The same reading with NaN and infinities kept (values to write out, not
// to fit): a text array is refused naming the argument and what it holds.
std::vector<double> named_numbers(PyObject* y, std::string_view name);

// Writers: the array takes over the vector's buffer.
PyObject* ml_matrix_to_numpy(std::vector<double> data, size_t n_rows, size_t n_cols);
PyObject* ml_vector_to_numpy(std::vector<double> values);
PyObject* ml_labels_to_numpy(std::vector<int32_t> labels);
// A new C-ordered (n_rows, n_cols) float64 array for the caller to fill, and
// its values; shape (0, 0) with no values when either count is 0.
struct NewMatrixArray {
  py::Ref array;
  std::span<double> values;
};
NewMatrixArray ml_new_matrix_array(size_t n_rows, size_t n_cols);

// The sequence conversions of a bound argument (the argument rule applies):
// item by item for any sequence, with a tight loop for 1-D NumPy arrays whose
// items convert the same way.
std::vector<int32_t> label_sequence(const py::Call& call, std::string_view name);
std::vector<double> float_sequence(const py::Call& call, std::string_view name);

// Doubles read for the duration of one call: a contiguous, aligned 1-D
// float64 array is read in place (the array is kept alive), anything else is
// copied by the reader. Only for bodies that hold the interpreter lock
// throughout and never call back into Python while the view is in use.
struct DoubleView {
  std::vector<double> owned;
  std::span<const double> view;
  py::Ref keep;
  operator std::span<const double>() const { return view; }
};
DoubleView targets_view(PyObject* y);                                 // as ml_extract_targets
DoubleView float_sequence_view(const py::Call& call, std::string_view name);  // as float_sequence
// As model_targets, read in place when it can be; only a copy is scanned for
// NaN and infinities (a view leaves that to the caller).
DoubleView model_targets_view(PyObject* y, std::string_view name);

}  // namespace zq::ml
