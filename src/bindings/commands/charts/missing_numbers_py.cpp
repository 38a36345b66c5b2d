#include "bindings/commands/charts/missing_numbers_py.hpp"

#include <cmath>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/ref.hpp"

namespace zq::charts {

namespace {

using py::Ref;

// Item i of a sequence, or nothing (any error dropped).
Ref item(PyObject* o, size_t i) {
  if (o == nullptr || PyUnicode_Check(o) || !PySequence_Check(o)) return Ref();
  Ref r = Ref::steal(PySequence_GetItem(o, static_cast<Py_ssize_t>(i)));
  if (!r) PyErr_Clear();
  return r;
}

// What the caller put there, as they would write it.
std::string described(PyObject* o) {
  if (o == Py_None) return "None";
  if (o != nullptr && !PyUnicode_Check(o)) {
    const double v = PyFloat_AsDouble(o);
    if (v == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
    } else if (!std::isfinite(v)) {
      return std::string(non_finite_word(v));
    }
  }
  return "missing";
}

}  // namespace

std::string missing_number_message(const BuilderArgs& args, const MissingNumber& at) {
  // The object under the member's name: a keyword wins (as in the options
  // text), then the positional values, which a table turns into `series`.
  std::string name = at.key;
  PyObject* given = args.kwargs ? PyDict_GetItemString(args.kwargs, at.key.c_str()) : nullptr;
  if (given == nullptr && (at.key == "values" || at.key == "series") && args.values != nullptr) {
    given = args.values;
    name = "values";
  }
  Ref holder = Ref::borrow(given);
  Ref element = item(given, at.index);
  std::string place = name + "[" + std::to_string(at.index) + "]";
  if (at.column) {
    element = item(element.get(), *at.column);
    place += "[" + std::to_string(*at.column) + "]";
  }
  return not_finite_message(place, described(element ? element.get() : nullptr));
}

void require_finite(std::span<const double> values, std::string_view name) {
  for (size_t i = 0; i < values.size(); ++i)
    if (!std::isfinite(values[i]))
      py::raise_value_error(not_finite_message(std::string(name) + "[" + std::to_string(i) + "]",
                                               non_finite_word(values[i])));
}

void require_finite(double value, std::string_view name) {
  if (!std::isfinite(value)) py::raise_value_error(not_finite_message(name, non_finite_word(value)));
}

}  // namespace zq::charts
