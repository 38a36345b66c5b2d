#include "lib/f64_list.hpp"

#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"

#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/exact_values.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"

#include <optional>
#include <string>

namespace zq::lib {

using py::Ref;

namespace {

// A number's double; a complex number (whose conversion keeps the real
// part) is no number here, so that the reading by place refuses it.
double real_f64(PyObject* o) {
  if (charts::is_complex_number(o)) {
    PyErr_SetString(PyExc_TypeError, "complex");
    throw py::ErrorAlreadySet{};
  }
  return py::to_f64(o);
}

// The numbers of a sequence, or nothing (error cleared) when it is not one.
std::optional<std::vector<double>> try_sequence(PyObject* o) {
  if (PyUnicode_Check(o) || !PySequence_Check(o)) return std::nullopt;
  try {
    return py::convert_items<double>(o, real_f64);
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

// Item by item, each missing number refused at its place; a None stands
// for `null_word` ("masked", "null") where the list came from a container.
std::vector<double> numbers_by_place(PyObject* object, std::string_view name, std::string_view null_word = {}) {
  Ref list = charts::read_number_list(name, object);
  std::vector<double> out;
  Ref fast = Ref::steal(py::check(PySequence_Fast(list.get(), "numbers")));
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.get());
  out.reserve(static_cast<size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* item = PySequence_Fast_ITEMS(fast.get())[i];
    if (item == Py_None)
      py::raise_value_error(charts::not_finite_message(std::string(name) + "[" + std::to_string(i) + "]",
                                                       charts::missing_word(null_word.empty() ? "None" : null_word)));
    out.push_back(real_f64(item));
  }
  return out;
}

}  // namespace

std::vector<double> extract_f64_list(PyObject* object, std::string_view name) {
  // Masked arrays, pyarrow and polars columns, tables of one column.
  if (auto c = charts::container_items(object)) {
    if (py::is_ndarray_quiet(c->items.get())) return extract_f64_list(c->items.get(), name);  // no gap in them
    return numbers_by_place(c->items.get(), name, c->null_word);
  }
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
  // Iterables of their own (generators, nullable arrays, lists holding None).
  if (!PyUnicode_Check(object) && !PyBytes_Check(object) && !PyDict_Check(object) && Py_TYPE(object)->tp_iter != nullptr)
    return numbers_by_place(object, name);
  py::raise_type_error("Expected list, numpy array, or pandas Series of numbers");
}

}  // namespace zq::lib
