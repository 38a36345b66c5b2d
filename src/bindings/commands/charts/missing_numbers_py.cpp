#include "bindings/commands/charts/missing_numbers_py.hpp"

#include <cmath>
#include <optional>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"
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
std::string described(PyObject* o, std::string_view null_word = {}) {
  if (o == Py_None) return null_word.empty() ? std::string("None") : "missing (" + std::string(null_word) + ")";
  // pandas' markers of a missing value, known by their type names.
  const std::string_view type = o != nullptr ? std::string_view(Py_TYPE(o)->tp_name) : std::string_view();
  if (type == "NAType") return "missing (NA)";
  if (type == "NaTType") return "missing (NaT)";
  if (o != nullptr && is_masked_constant(o)) return "missing (masked)";
  if (o != nullptr) {
    if (Ref v = arrow_scalar_value(o); v && v.get() == Py_None) return "missing (null)";
  }
  // A row of an array of one column: its number is not read here.
  if (o != nullptr && PySequence_Check(o)) return "missing";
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

// The first infinity in a number, a list of numbers or rows of them: its
// place (`name[i]`, `name[r][c]`) and its word.
struct Infinity {
  std::string place;
  double value = 0;
};

std::optional<Infinity> infinity_in(PyObject* o, const std::string& name) {
  if (o == nullptr || PyUnicode_Check(o)) return std::nullopt;
  if (PyFloat_Check(o)) {
    if (std::isinf(PyFloat_AS_DOUBLE(o))) return Infinity{name, PyFloat_AS_DOUBLE(o)};
    return std::nullopt;
  }
  if (py::is_ndarray_quiet(o)) {
    Ref a = Ref::steal(PyArray_FROMANY(o, NPY_FLOAT64, 1, 2, NPY_ARRAY_CARRAY_RO));
    if (!a) {
      PyErr_Clear();
      return std::nullopt;
    }
    auto* arr = reinterpret_cast<PyArrayObject*>(a.get());
    const double* v = static_cast<const double*>(PyArray_DATA(arr));
    const bool rows = PyArray_NDIM(arr) == 2;
    const npy_intp cols = rows ? PyArray_DIMS(arr)[1] : PyArray_DIMS(arr)[0];
    for (npy_intp i = 0; i < PyArray_SIZE(arr); ++i)
      if (std::isinf(v[i]))
        return Infinity{rows ? name + "[" + std::to_string(i / cols) + "][" + std::to_string(i % cols) + "]"
                             : name + "[" + std::to_string(i) + "]",
                        v[i]};
    return std::nullopt;
  }
  if (!PyList_Check(o) && !PyTuple_Check(o)) return std::nullopt;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(o); ++i)
    if (auto at = infinity_in(PySequence_Fast_ITEMS(o)[i], name + "[" + std::to_string(i) + "]")) return at;
  return std::nullopt;
}

void refuse_infinity_in(PyObject* o, const std::string& name) {
  if (auto at = infinity_in(o, name)) py::raise_value_error(not_finite_message(at->place, non_finite_word(at->value)));
}

}  // namespace

void refuse_infinities(const BuilderArgs& args) {
  refuse_infinity_in(args.values, "values");
  if (args.kwargs == nullptr) return;
  Py_ssize_t pos = 0;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  while (PyDict_Next(args.kwargs, &pos, &key, &value)) {
    if (!PyUnicode_Check(key)) continue;
    const char* k = PyUnicode_AsUTF8(key);
    if (k == nullptr) {
      PyErr_Clear();
      continue;
    }
    if (chart_data_field_index(k) < kChartDataFieldCount) refuse_infinity_in(value, k);
  }
}

std::string missing_number_message(const BuilderArgs& args, const MissingNumber& at) {
  // The object under the member's name: a keyword wins (as in the options
  // text), then the positional values, which a table turns into `series`.
  std::string name = at.key;
  PyObject* given = args.kwargs ? PyDict_GetItemString(args.kwargs, at.key.c_str()) : nullptr;
  if (given == nullptr && (at.key == "values" || at.key == "series") && args.values != nullptr) {
    given = args.values;
    name = "values";
  }
  // A container is looked at through its values: a None there is one of its
  // masked entries or nulls, and a table's row is one of its columns.
  std::string_view null_word;
  Ref holder = Ref::borrow(given);
  std::string place = name + "[" + std::to_string(at.index) + "]";
  if (std::optional<TableColumns> t = given ? table_columns(given) : std::nullopt) {
    null_word = t->null_word;
    if (t->columns.size() == 1) {
      holder = std::move(t->columns[0]);
    } else if (at.column && at.index < t->columns.size()) {
      holder = Ref::borrow(t->columns[at.index].get());
      place = name + "[" + t->name_reprs[at.index] + "][" + std::to_string(*at.column) + "]";
      return not_finite_message(place, described(item(holder.get(), *at.column).get(), null_word));
    }
  } else if (std::optional<ContainerItems> c = given ? container_items(given) : std::nullopt) {
    holder = std::move(c->items);
    null_word = c->null_word;
  }
  Ref element = item(holder.get(), at.index);
  if (at.column) {
    element = item(element.get(), *at.column);
    place += "[" + std::to_string(*at.column) + "]";
  }
  return not_finite_message(place, described(element ? element.get() : nullptr, null_word));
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
