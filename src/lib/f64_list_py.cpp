#include "lib/f64_list.hpp"

#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/exact_values.hpp"
#include "bindings/python/ref.hpp"

#include <optional>

namespace zq::lib {

using py::Ref;

namespace {

// The numbers of a sequence, or nothing (error cleared) when it is not one.
std::optional<std::vector<double>> try_sequence(PyObject* o) {
  if (PyUnicode_Check(o) || !PySequence_Check(o)) return std::nullopt;
  try {
    return py::convert_items<double>(o, py::to_f64);
  } catch (const py::ErrorAlreadySet&) {
    PyErr_Clear();
    return std::nullopt;
  }
}

// Calls `owner.tolist()` when it exists; its own error passes through.
std::optional<std::vector<double>> try_tolist(PyObject* owner) {
  PyObject* method = PyObject_GetAttrString(owner, "tolist");
  if (method == nullptr) {
    PyErr_Clear();
    return std::nullopt;
  }
  Ref m = Ref::steal(method);
  Ref result = Ref::steal(py::check(PyObject_CallNoArgs(m.get())));
  return try_sequence(result.get());
}

}  // namespace

std::vector<double> extract_f64_list(PyObject* object) {
  // Plain lists and float64/int64 vectors in one pass, with the same values.
  if (std::vector<double> plain; py::exact_f64_list(object, plain)) return plain;
  if (auto direct = try_sequence(object)) return std::move(*direct);
  if (auto listed = try_tolist(object)) return std::move(*listed);
  PyObject* values = PyObject_GetAttrString(object, "values");
  if (values == nullptr) {
    PyErr_Clear();
  } else {
    Ref v = Ref::steal(values);
    if (auto listed = try_tolist(v.get())) return std::move(*listed);
  }
  py::raise_type_error("Expected list, numpy array, or pandas Series of numbers");
}

}  // namespace zq::lib
