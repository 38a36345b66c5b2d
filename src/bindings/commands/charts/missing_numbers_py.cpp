#include "bindings/commands/charts/missing_numbers_py.hpp"

#include <cmath>
#include <optional>

#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"

namespace zq::charts {

namespace {

using py::Ref;

// Item i of a sequence by its position (a pandas Series by `iloc`, whatever
// its index), or nothing (any error dropped).
Ref item(PyObject* o, size_t i) {
  if (o == nullptr || PyUnicode_Check(o) || !PySequence_Check(o)) return Ref();
  const Ref at = Ref::steal(PyLong_FromSize_t(i));
  Ref r;
  if (!PyList_Check(o) && !PyTuple_Check(o) && !py::is_ndarray_quiet(o)) {
    if (Ref iloc = Ref::steal(PyObject_GetAttrString(o, "iloc")); iloc && at) r = Ref::steal(PyObject_GetItem(iloc.get(), at.get()));
    PyErr_Clear();
  }
  if (!r) r = Ref::steal(PySequence_GetItem(o, static_cast<Py_ssize_t>(i)));
  if (!r) PyErr_Clear();
  return r;
}

// Cell (row, column) of a pandas DataFrame as the frame holds it (pd.NA
// stays NA where its column reads as floats), or nothing.
Ref cell(PyObject* frame, size_t row, size_t column) {
  Ref iloc = Ref::steal(PyObject_GetAttrString(frame, "iloc"));
  Ref key = iloc ? Ref::steal(Py_BuildValue("(nn)", static_cast<Py_ssize_t>(row), static_cast<Py_ssize_t>(column))) : Ref();
  Ref r = key ? Ref::steal(PyObject_GetItem(iloc.get(), key.get())) : Ref();
  if (!r) PyErr_Clear();
  return r;
}

// What the caller put there, as they would write it.
std::string described(PyObject* o, std::string_view null_word = {}) {
  if (o == Py_None) return missing_word(null_word.empty() ? "None" : null_word);
  // pandas' markers of a missing value, known by their type names.
  const std::string_view type = o != nullptr ? std::string_view(Py_TYPE(o)->tp_name) : std::string_view();
  if (type == "NAType") return missing_word("NA");
  if (type == "NaTType") return missing_word("NaT");
  if (o != nullptr && is_masked_constant(o)) return missing_word("masked");
  if (o != nullptr) {
    if (Ref v = arrow_scalar_value(o); v && v.get() == Py_None) return missing_word("null");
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

// The place of the first infinity in a list of numbers or rows of them:
// its item, and its column in a row.
struct Place {
  size_t index = 0;
  std::optional<size_t> column;
};

bool is_infinite(PyObject* o) { return PyFloat_Check(o) && std::isinf(PyFloat_AS_DOUBLE(o)); }

std::optional<Place> infinity_in(PyObject* o) {
  if (o == nullptr || PyUnicode_Check(o)) return std::nullopt;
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
        return rows ? Place{static_cast<size_t>(i / cols), static_cast<size_t>(i % cols)} : Place{static_cast<size_t>(i), {}};
    return std::nullopt;
  }
  if (!PyList_Check(o) && !PyTuple_Check(o)) return std::nullopt;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(o); ++i) {
    PyObject* x = PySequence_Fast_ITEMS(o)[i];
    if (is_infinite(x)) return Place{static_cast<size_t>(i), {}};
    if (PyList_Check(x) || PyTuple_Check(x) || py::is_ndarray_quiet(x))
      if (std::optional<Place> inner = infinity_in(x)) return Place{static_cast<size_t>(i), inner->index};
  }
  return std::nullopt;
}

// Named as the caller gave it: the read arguments are searched, the given
// ones name the place.
void refuse_infinity_in(PyObject* read, const std::string& key, const BuilderArgs& given) {
  if (read != nullptr && is_infinite(read)) py::raise_value_error(not_finite_message(key, non_finite_word(PyFloat_AS_DOUBLE(read))));
  if (std::optional<Place> at = infinity_in(read))
    py::raise_value_error(missing_number_message(given, MissingNumber{key, at->index, at->column}));
}

}  // namespace

void refuse_infinities(const BuilderArgs& read, const BuilderArgs& given) {
  refuse_infinity_in(read.values, "values", given);
  if (read.kwargs == nullptr) return;
  Py_ssize_t pos = 0;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  while (PyDict_Next(read.kwargs, &pos, &key, &value)) {
    if (!PyUnicode_Check(key)) continue;
    const char* k = PyUnicode_AsUTF8(key);
    if (k == nullptr) {
      PyErr_Clear();
      continue;
    }
    if (chart_data_field_index(k) < kChartDataFieldCount) refuse_infinity_in(value, k, given);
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
  // The place is written in the table's own orientation: a column's name
  // first, then the row, whose label follows where the index has one.
  const auto message = [&](const std::string& place, PyObject* labelled, size_t row, PyObject* element,
                           std::string_view null_word) {
    std::string where = place;
    if (std::optional<std::string> label = row_label_text(labelled, row)) where += " (row '" + *label + "')";
    return not_finite_message(where, described(element, null_word));
  };
  // A container is looked at through its values: a None there is one of its
  // masked entries or nulls, and a table's row is one of its columns.
  std::string_view null_word;
  Ref holder = Ref::borrow(given);
  std::string place = name + "[" + std::to_string(at.index) + "]";
  if (std::optional<TableColumns> t = given ? table_columns(given) : std::nullopt) {
    null_word = t->null_word;
    if (t->columns.size() == 1 && !at.column) {
      Ref element = item(t->columns[0].get(), at.index);
      return message(place, given, at.index, element.get(), null_word);
    }
    // A table read as laid out (a heatmap's) has its rows at `index`; one
    // read per column has its columns there.
    const bool laid_out = at.key == "matrix" || reads_table_as_laid_out(args.name);
    const size_t column = laid_out ? at.column.value_or(0) : at.index;
    const size_t row = laid_out ? at.index : at.column.value_or(0);
    if ((at.column || t->columns.size() == 1) && column < t->columns.size()) {
      place = name + "[" + t->name_reprs[column] + "][" + std::to_string(row) + "]";
      Ref element = cell(given, row, column);
      if (!element) element = item(t->columns[column].get(), row);
      return message(place, given, row, element.get(), null_word);
    }
  } else if (std::optional<ContainerItems> c = given ? container_items(given) : std::nullopt) {
    holder = std::move(c->items);
    null_word = c->null_word;
  }
  Ref element = item(holder.get(), at.index);
  if (at.column) {
    Ref row = std::move(element);
    element = item(row.get(), *at.column);
    place += "[" + std::to_string(*at.column) + "]";
    return message(place, row.get(), *at.column, element ? element.get() : nullptr, null_word);
  }
  return message(place, holder.get(), at.index, element ? element.get() : nullptr, null_word);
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
