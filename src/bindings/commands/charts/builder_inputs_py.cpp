#include "bindings/commands/charts/builder_inputs_py.hpp"

#include <datetime.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/data_containers_py.hpp"
#include "bindings/commands/charts/time_labels.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/dict_walk.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"
#include "core/sys/memory_budget.hpp"
#include "core/text/number_text.hpp"

namespace zq::charts {

namespace {

using py::Ref;

// The least one item of a list costs once read (its object and its share of
// the page): a claimed length is checked against memory before reading.
constexpr size_t kBytesPerItem = 128;

[[noreturn]] void refuse(const std::string& message) { py::raise_value_error(message); }

bool type_named(PyObject* o, const char* name) { return std::string_view(Py_TYPE(o)->tp_name) == name; }

// pandas' missing markers, known by their type names so that pandas need
// not be imported.
bool is_pandas_na(PyObject* o) { return type_named(o, "NAType") || type_named(o, "NaTType"); }

bool is_numpy_datetime(PyObject* o) { return py::numpy_loaded() && PyArray_IsScalar(o, Datetime); }

bool is_complex_array(PyObject* o) {
  return py::is_ndarray_quiet(o) && PyTypeNum_ISCOMPLEX(PyArray_TYPE(reinterpret_cast<PyArrayObject*>(o)));
}

bool is_date_or_time(PyObject* o) {
  if (PyDateTimeAPI == nullptr) {
    PyDateTime_IMPORT;
    if (PyDateTimeAPI == nullptr) {
      PyErr_Clear();
      return false;
    }
  }
  return PyDate_Check(o) || PyTime_Check(o);
}

std::string text_of(PyObject* s) {
  Py_ssize_t n = 0;
  const char* p = PyUnicode_AsUTF8AndSize(s, &n);
  if (p == nullptr) throw py::ErrorAlreadySet{};
  return std::string(p, static_cast<size_t>(n));
}

std::string str_of(PyObject* o) {
  Ref s = Ref::steal(py::check(PyObject_Str(o)));
  return text_of(s.get());
}

// "a dict ({'a': 1})": the type in Python's words, and the value when short.
std::string described(PyObject* o) {
  if (o == Py_None) return "None";
  const std::string type = py::type_qualname(o);
  std::string out = std::string_view("aeiouAEIOU").find(type.empty() ? 'x' : type[0]) == std::string_view::npos ? "a " : "an ";
  out += type;
  Ref r = Ref::steal(PyObject_Repr(o));
  if (!r) {
    PyErr_Clear();
    return out;
  }
  Py_ssize_t n = 0;
  const char* p = PyUnicode_AsUTF8AndSize(r.get(), &n);
  if (p == nullptr) {
    PyErr_Clear();
  } else if (n <= 40) {
    out.append(" (").append(p, static_cast<size_t>(n)).append(")");
  }
  return out;
}

std::string place(std::string_view name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// ---- the items of a list argument --------------------------------------------

bool is_array(PyObject* o) { return py::is_ndarray_quiet(o); }

std::string shape_text(PyArrayObject* a) {
  std::string s = "(";
  for (int d = 0; d < PyArray_NDIM(a); ++d) {
    if (d) s += ", ";
    s += std::to_string(PyArray_DIMS(a)[d]);
  }
  return s + (PyArray_NDIM(a) == 1 ? ",)" : ")");
}

// The items of a one-dimensional argument: any iterable but a text, bytes
// or a dict; an array of one column is read as its column, a container
// (masked array, pyarrow, polars, a table of one column) as its values.
std::vector<Ref> items_of(std::string_view name, PyObject* o, std::string_view expected,
                          std::string_view* null_word = nullptr) {
  if (PyUnicode_Check(o) || PyBytes_Check(o) || PyDict_Check(o) ||
      (PyNumber_Check(o) && !PySequence_Check(o) && !is_array(o)))
    refuse("argument '" + std::string(name) + "': expected " + std::string(expected) + ", got " + described(o));
  if (is_array(o)) {
    auto* a = reinterpret_cast<PyArrayObject*>(o);
    const bool one_column = PyArray_NDIM(a) == 2 && PyArray_DIMS(a)[1] == 1;
    if (PyArray_NDIM(a) != 1 && !one_column)
      refuse("argument '" + std::string(name) + "': expected " + std::string(expected) +
             " in one dimension, got an array of shape " + shape_text(a));
  }
  Ref flat = Ref::borrow(o);
  if (std::optional<ContainerItems> c = container_items(o)) {
    flat = std::move(c->items);
    if (null_word) *null_word = c->null_word;
  } else if (std::optional<TableColumns> t = table_columns(o)) {
    refuse("argument '" + std::string(name) + "': expected " + std::string(expected) + ", got a table of " +
           std::to_string(t->columns.size()) + " columns");
  }
  if (is_array(flat.get()) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(flat.get())) == 2)
    flat = Ref::steal(py::check(PyArray_Ravel(reinterpret_cast<PyArrayObject*>(flat.get()), NPY_CORDER)));
  Ref it = Ref::steal(PyObject_GetIter(flat.get()));
  if (!it) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::ErrorAlreadySet{};
    PyErr_Clear();
    refuse("argument '" + std::string(name) + "': expected " + std::string(expected) + ", got " + described(o));
  }
  std::vector<Ref> items;
  const Py_ssize_t hint = PyObject_LengthHint(flat.get(), 0);
  if (hint < 0) throw py::ErrorAlreadySet{};
  require_memory(static_cast<size_t>(hint), sizeof(Ref) + kBytesPerItem, o);
  items.reserve(static_cast<size_t>(hint));
  while (PyObject* item = PyIter_Next(it.get())) items.push_back(Ref::steal(item));
  if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
  return items;
}

// A sequence or an array of one or more dimensions (a 0-d array is a number).
bool list_like(PyObject* o) {
  if (is_array(o)) return PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) > 0;
  return PySequence_Check(o);
}

Ref new_list(std::vector<Ref>& items) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(items.size()))));
  for (size_t i = 0; i < items.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), items[i].release());
  return list;
}

// An exact list or tuple whose every item passes `plain`: passed on as it is.
template <class Plain>
bool already_plain(PyObject* o, Plain plain) {
  if (!PyList_CheckExact(o) && !PyTuple_CheckExact(o)) return false;
  PyObject** items = PySequence_Fast_ITEMS(o);
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(o);
  // Each item is fetched a few dozen items ahead: this is the first touch of
  // objects that are often no longer in the cache.
  constexpr Py_ssize_t kAhead = 48;
  for (Py_ssize_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(items[i + kAhead]);
    if (!plain(items[i])) return false;
  }
  return true;
}

bool numeric_vector(PyObject* o) {
  if (!is_array(o)) return false;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  const int t = PyArray_TYPE(a);
  return PyArray_NDIM(a) == 1 && (PyTypeNum_ISINTEGER(t) || PyTypeNum_ISFLOAT(t) || PyTypeNum_ISBOOL(t)) &&
         !is_masked_array(o);
}

// ---- labels ----------------------------------------------------------------------

constexpr std::string_view kLabelForms = "a label is a text, a number or a date";
constexpr std::string_view kLabelPartSeparator = " / ";

std::string number_label(double v) {
  std::string s;
  text::append_shortest_number(s, v);
  return s;
}

// A NumPy float32 or float16 scalar in its own shortest form (np.float32(0.1)
// reads "0.1", not its double's 0.10000000149011612); else nothing.
std::optional<std::string> narrow_float_label(PyObject* o) {
  if (!py::numpy_loaded()) return std::nullopt;
  std::string s;
  if (PyArray_IsScalar(o, Float)) {
    float v = 0.0f;
    PyArray_ScalarAsCtype(o, &v);
    text::append_shortest_number(s, text::shortest_digits_f32(v));
  } else if (PyArray_IsScalar(o, Half)) {
    npy_half bits = 0;
    PyArray_ScalarAsCtype(o, &bits);
    text::append_shortest_number(s, text::shortest_digits_f16(bits));
  } else {
    return std::nullopt;
  }
  return s;
}

// The ISO 8601 text of a timestamp: its isoformat, NumPy's own text for a
// datetime64 (any unit, years past 9999 included). Nothing for NaT.
std::optional<std::string> timestamp_text(PyObject* o) {
  if (is_numpy_datetime(o)) {
    std::string s = str_of(o);
    if (s == "NaT") return std::nullopt;
    return s;
  }
  Ref iso = Ref::steal(py::check(PyObject_CallMethod(o, "isoformat", nullptr)));
  if (!PyUnicode_Check(iso.get())) return std::nullopt;
  return text_of(iso.get());
}

// One label's text; for a timestamp none, its full ISO 8601 text going to
// `timestamp` instead: the axis' form is chosen once all its labels are read.
Ref label_of(std::string_view name, size_t i, PyObject* o, std::string& timestamp, std::string_view null_word = {});

// A timestamp alone in the shortest form that shows it whole.
std::string lone_time_label(std::string iso) {
  write_time_labels_in_axis_form(std::span<std::string>(&iso, 1));
  return iso;
}

// A tuple (a MultiIndex's key) as its parts' label texts, joined.
Ref joined_label(std::string_view name, size_t i, PyObject* tuple, std::string_view null_word) {
  std::string joined;
  for (Py_ssize_t k = 0; k < PyTuple_GET_SIZE(tuple); ++k) {
    std::string timestamp;
    Ref part = label_of(name, i, PyTuple_GET_ITEM(tuple, k), timestamp, null_word);
    if (k > 0) joined += kLabelPartSeparator;
    joined += part ? text_of(part.get()) : lone_time_label(std::move(timestamp));
  }
  return Ref::steal(py::new_text(joined));
}

Ref label_of(std::string_view name, size_t i, PyObject* o, std::string& timestamp, std::string_view null_word) {
  if (PyUnicode_Check(o)) return Ref::borrow(o);
  auto refuse_item = [&](const std::string& what) {
    refuse(place(name, i) + " is " + what + ": " + std::string(kLabelForms));
  };
  if (PyTuple_CheckExact(o) && PyTuple_GET_SIZE(o) > 0) return joined_label(name, i, o, null_word);
  if (o == Py_None) refuse_item(missing_word(null_word.empty() ? "None" : null_word));
  if (is_masked_constant(o)) refuse_item(missing_word("masked"));
  if (is_pandas_na(o)) refuse_item(missing_word(str_of(o)));
  std::string text;
  if (PyBool_Check(o)) {
    text = o == Py_True ? "True" : "False";
  } else if (is_numpy_datetime(o) || is_date_or_time(o)) {
    std::optional<std::string> iso = timestamp_text(o);
    if (!iso) refuse_item(is_numpy_datetime(o) ? missing_word("NaT") : described(o));
    timestamp = std::move(*iso);
    return Ref();
  } else if (PyIndex_Check(o) && !PyFloat_Check(o)) {
    Ref n = Ref::steal(py::check(PyNumber_Index(o)));
    text = str_of(n.get());
  } else if (PyFloat_Check(o) || (py::numpy_loaded() && PyArray_IsScalar(o, Floating))) {
    const double v = PyFloat_AsDouble(o);
    if (v == -1.0 && PyErr_Occurred()) throw py::ErrorAlreadySet{};
    if (!std::isfinite(v)) refuse_item(std::string(non_finite_word(v)));
    std::optional<std::string> narrow = narrow_float_label(o);
    text = narrow ? std::move(*narrow) : number_label(v);
  } else if (PyNumber_Check(o) && PyObject_HasAttrString(o, "__float__") && !PySequence_Check(o)) {
    text = str_of(o);  // Decimal, Fraction: their own text
  } else if (Ref v = arrow_scalar_value(o)) {
    return label_of(name, i, v.get(), timestamp, "null");
  } else {
    refuse_item(described(o));
  }
  return Ref::steal(py::check(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()))));
}

// A pandas Series or Index of float32 or float16 hands out Python floats
// (its values widened to doubles): its NumPy array keeps their own type.
Ref narrow_float_values(PyObject* o) {
  if (!py::numpy_loaded() || is_array(o) || PyList_Check(o) || PyTuple_Check(o) || PyUnicode_Check(o)) return Ref();
  Ref dtype = Ref::steal(PyObject_GetAttrString(o, "dtype"));
  if (!dtype) {
    PyErr_Clear();
    return Ref();
  }
  if (!PyArray_DescrCheck(dtype.get())) return Ref();
  const int type = reinterpret_cast<PyArray_Descr*>(dtype.get())->type_num;
  if (type != NPY_FLOAT && type != NPY_HALF) return Ref();
  Ref array = Ref::steal(PyArray_FROM_O(o));
  if (!array) {
    PyErr_Clear();
    return Ref();
  }
  return PyArray_TYPE(reinterpret_cast<PyArrayObject*>(array.get())) == type ? std::move(array) : Ref();
}

Ref read_labels(std::string_view name, PyObject* o) {
  if (already_plain(o, [](PyObject* item) { return PyUnicode_Check(item); })) {
    return Ref();
  }
  std::string_view null_word;
  const Ref narrow = narrow_float_values(o);
  std::vector<Ref> items =
      items_of(name, narrow ? narrow.get() : o, "a list of labels (texts, numbers or dates)", &null_word);
  // The timestamps' places and texts, written once the axis' form is known.
  std::vector<size_t> timestamps;
  std::vector<std::string> texts;
  std::string timestamp;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i] = label_of(name, i, items[i].get(), timestamp, null_word);
    if (items[i]) continue;
    timestamps.push_back(i);
    texts.push_back(std::move(timestamp));
    timestamp.clear();
  }
  if (!timestamps.empty()) {
    // One form for the axis' timestamps, the shortest that shows them whole.
    write_time_labels_in_axis_form(texts);
    for (size_t k = 0; k < timestamps.size(); ++k) items[timestamps[k]] = Ref::steal(py::new_text(texts[k]));
  }
  return new_list(items);
}

// ---- numbers ---------------------------------------------------------------------

bool plain_number(PyObject* o) { return PyFloat_CheckExact(o) || PyLong_CheckExact(o) || o == Py_None; }

// One number of a list: itself, a float, or None for a missing number.
Ref number_of(std::string_view name, size_t i, PyObject* o, std::string_view in_place = {}) {
  if (plain_number(o) || PyBool_Check(o)) return Ref::borrow(o);
  const std::string at = in_place.empty() ? place(name, i) : std::string(in_place);
  if (is_pandas_na(o) || is_masked_constant(o)) return Ref::borrow(Py_None);
  // A complex number converts to its real part (NumPy's only with a warning): refused.
  if (is_complex_number(o)) refuse_complex_number(at, o, "chart values must be real numbers");
  const bool not_a_number = PyUnicode_Check(o) || PyBytes_Check(o) || is_numpy_datetime(o) || is_date_or_time(o) ||
                            PySequence_Check(o) || (is_array(o) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) > 0);
  if (!not_a_number) {
    const double v = PyFloat_AsDouble(o);
    if (!(v == -1.0 && PyErr_Occurred())) return Ref::steal(py::check(PyFloat_FromDouble(v)));
    if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_ValueError)) throw py::ErrorAlreadySet{};
    PyErr_Clear();
  }
  // A pyarrow scalar stands for its Python value.
  if (Ref v = arrow_scalar_value(o)) return number_of(name, i, v.get(), in_place);
  refuse(at + " is " + described(o) + ": chart values must be numbers");
}

Ref read_numbers(std::string_view name, PyObject* o) {
  if (already_plain(o, plain_number) || numeric_vector(o)) return Ref();
  // A container's numbers come as a NumPy array when they have no gap,
  // else as a list, read item by item.
  std::optional<ContainerItems> c = container_items(o);
  if (c && numeric_vector(c->items.get())) return std::move(c->items);
  std::vector<Ref> items = items_of(name, c ? c->items.get() : o, "a list of numbers");
  for (size_t i = 0; i < items.size(); ++i) items[i] = number_of(name, i, items[i].get());
  return new_list(items);
}

// What a reader gave, or (when it found the object plain already) that object.
Ref read_or_same(Ref read, const Ref& same) { return read ? std::move(read) : Ref::borrow(same.get()); }

// How a table stands for rows of numbers: one series per column (a line
// chart's table), or as it is laid out, row by row (a heatmap's matrix).
enum class TableRows { PerColumn, AsLaidOut };

// The rows of a table's columns, read as numbers, turned into the table's
// own rows: row r holds every column's r-th number.
Ref table_rows_as_laid_out(std::vector<Ref>& columns) {
  std::vector<Ref> lists;
  lists.reserve(columns.size());
  for (Ref& c : columns)
    lists.push_back(Ref::steal(py::check(PySequence_Fast(c.get(), "a column of numbers"))));
  const Py_ssize_t n = lists.empty() ? 0 : PySequence_Fast_GET_SIZE(lists[0].get());
  const Py_ssize_t width = static_cast<Py_ssize_t>(lists.size());
  require_memory(static_cast<size_t>(n), static_cast<size_t>(width), kBytesPerItem);
  std::vector<Ref> rows;
  rows.reserve(static_cast<size_t>(n));
  for (Py_ssize_t r = 0; r < n; ++r) {
    Ref row = Ref::steal(py::check(PyList_New(width)));
    for (Py_ssize_t c = 0; c < width; ++c) {
      PyObject* item = PySequence_Fast_ITEMS(lists[static_cast<size_t>(c)].get())[r];
      // NumPy's scalars as plain floats, which the options record takes as they are.
      Ref v = plain_number(item) ? Ref::borrow(item) : Ref::steal(py::check(PyFloat_FromDouble(PyFloat_AsDouble(item))));
      if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
      PyList_SET_ITEM(row.get(), c, v.release());
    }
    rows.push_back(std::move(row));
  }
  return new_list(rows);
}

// A table's columns read as numbers, a place named by its column
// ("values['price'][2]"): one row per column, or the table's own rows.
Ref read_table(std::string_view name, const TableColumns& t, TableRows form = TableRows::PerColumn) {
  if (t.columns.empty()) refuse("argument '" + std::string(name) + "': the table has no columns");
  std::vector<Ref> columns;
  columns.reserve(t.columns.size());
  for (size_t c = 0; c < t.columns.size(); ++c) {
    columns.push_back(read_or_same(read_numbers(std::string(name) + "[" + t.name_reprs[c] + "]", t.columns[c].get()),
                                   t.columns[c]));
  }
  return form == TableRows::AsLaidOut ? table_rows_as_laid_out(columns) : new_list(columns);
}

bool is_row(PyObject* o) {
  return !PyUnicode_Check(o) && !PyBytes_Check(o) && !PyDict_Check(o) && (PySequence_Check(o) || is_array(o));
}

// A table: rows of numbers, each read as a number list (its place named
// as `name[r][c]`).
Ref read_rows(std::string_view name, PyObject* o, TableRows form = TableRows::PerColumn) {
  if (std::optional<TableColumns> t = table_columns(o)) return read_table(name, *t, form);
  if (is_masked_array(o)) {
    if (std::optional<ContainerItems> c = container_items(o)) return read_or_same(read_rows(name, c->items.get()), c->items);
  }
  if (is_array(o) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) == 2) {
    if (!is_complex_array(o)) return Ref();
    // Read as lists, so that the first complex number is named by its place.
    Ref listed = Ref::steal(py::check(PyObject_CallMethod(o, "tolist", nullptr)));
    return read_rows(name, listed.get(), form);
  }
  if (already_plain(o, [](PyObject* row) { return already_plain(row, plain_number) || numeric_vector(row); }))
    return Ref();
  std::vector<Ref> rows = items_of(name, o, "rows of numbers");
  bool changed = !PyList_CheckExact(o) && !PyTuple_CheckExact(o);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!is_row(rows[r].get())) refuse(place(name, r) + " is " + described(rows[r].get()) + ": expected a row of numbers");
    const std::string row_name = place(name, r);
    Ref read = read_numbers(row_name, rows[r].get());
    if (read) {
      rows[r] = std::move(read);
      changed = true;
    }
  }
  return changed ? new_list(rows) : Ref();
}

// `values` holds a table when its first item is a row; a table of one
// column is that column (except where a table stands as laid out). A table
// of more columns gives their names too.
Ref read_values(PyObject* o, std::vector<std::string>& column_names, TableRows form) {
  if (std::optional<TableColumns> t = table_columns(o)) {
    if (t->columns.size() == 1 && form == TableRows::PerColumn)
      return read_or_same(read_numbers("values", t->columns[0].get()), t->columns[0]);
    Ref rows = read_table("values", *t, form);
    column_names = std::move(t->names);
    return rows;
  }
  if (is_array(o)) {
    auto* a = reinterpret_cast<PyArrayObject*>(o);
    if (PyArray_NDIM(a) == 2 && PyArray_DIMS(a)[1] != 1) return read_rows("values", o);
    return read_numbers("values", o);
  }
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    if (PySequence_Fast_GET_SIZE(o) > 0 && is_row(PySequence_Fast_ITEMS(o)[0])) return read_rows("values", o);
    return read_numbers("values", o);
  }
  if (PySequence_Check(o) && !PyUnicode_Check(o) && PySequence_Size(o) > 0) {
    Ref first = Ref::steal(PySequence_GetItem(o, 0));
    if (!first) PyErr_Clear();
    else if (is_row(first.get())) return read_rows("values", o);
  } else if (PyErr_Occurred()) {
    PyErr_Clear();
  }
  return read_numbers("values", o);
}

// ---- single options ------------------------------------------------------------

// A whole number within [lo, hi]: an int, a NumPy integer, or a number
// with an integral value (900.0). `subject` names it in the message
// ("argument 'width'", "palette[1]"); `bools` counts True and False as 1 and 0.
long long whole_number(const std::string& subject, PyObject* o, long long lo, long long hi, bool bools = false) {
  auto too_large = [&](const std::string& v) {
    refuse(subject + " is too large: " + v + " (at most " + std::to_string(hi) + ")");
  };
  auto too_small = [&](const std::string& v) {
    refuse(subject + " is too small: " + v + " (at least " + std::to_string(lo) + ")");
  };
  if ((PyBool_Check(o) && !bools) || PyUnicode_Check(o) || list_like(o) || !PyNumber_Check(o))
    refuse(subject + " must be a whole number, got " + described(o));
  if (PyIndex_Check(o) && !PyFloat_Check(o)) {
    Ref n = Ref::steal(py::check(PyNumber_Index(o)));
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(n.get(), &overflow);
    if (v == -1 && PyErr_Occurred()) throw py::ErrorAlreadySet{};
    if (overflow > 0 || (overflow == 0 && v > hi)) too_large(str_of(n.get()));
    if (overflow < 0 || v < lo) too_small(str_of(n.get()));
    return v;
  }
  const double d = PyFloat_AsDouble(o);
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::ErrorAlreadySet{};
    PyErr_Clear();
    refuse(subject + " must be a whole number, got " + described(o));
  }
  if (!std::isfinite(d) || std::floor(d) != d) refuse(subject + " must be a whole number, got " + described(o));
  if (d > static_cast<double>(hi)) too_large(number_label(d));
  if (d < static_cast<double>(lo)) too_small(number_label(d));
  return static_cast<long long>(d);
}

// The range of an integer option's kind.
std::pair<long long, long long> kind_range(OptionKind k) {
  switch (k) {
    case OptionKind::U32:
    case OptionKind::U32List: return {0, 4294967295LL};
    case OptionKind::U8: return {0, 255};
    case OptionKind::Count: return {0, 9223372036854775807LL};
    default: return {-2147483648LL, 2147483647LL};
  }
}


void check_whole_list(std::string_view name, PyObject* o, OptionKind k) {
  if (PyUnicode_Check(o) || PyDict_Check(o)) refuse("argument '" + std::string(name) + "': expected a list of whole numbers, got " + described(o));
  if (!PyList_CheckExact(o) && !PyTuple_CheckExact(o)) return;  // other forms: as the options text reads them
  const auto [lo, hi] = kind_range(k);
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(o); ++i)
    whole_number(place(name, static_cast<size_t>(i)), PySequence_Fast_ITEMS(o)[i], lo, hi, /*bools=*/true);
}

// ---- annotations ---------------------------------------------------------------

enum class FieldForm { Text, Number, Flag };

struct AnnotationField {
  std::string_view key;
  FieldForm form;
};

// In the order of the list form of an annotation.
constexpr AnnotationField kAnnotationFields[] = {
    {"kind", FieldForm::Text},      {"x", FieldForm::Number},      {"y", FieldForm::Number},
    {"x2", FieldForm::Number},      {"y2", FieldForm::Number},     {"text", FieldForm::Text},
    {"color", FieldForm::Text},     {"stroke_width", FieldForm::Number}, {"dash", FieldForm::Text},
    {"frac", FieldForm::Flag},      {"font_size", FieldForm::Number}, {"fill", FieldForm::Text},
    {"opacity", FieldForm::Number},
};
constexpr size_t kAnnotationFieldCount = std::size(kAnnotationFields);

// One field of an annotation: None stands for "not given" (except `kind`).
void check_annotation_field(const std::string& at, const AnnotationField& f, PyObject* v) {
  if (v == Py_None && f.key != "kind") return;
  switch (f.form) {
    case FieldForm::Text:
      if (!PyUnicode_Check(v)) refuse(at + " must be a text, got " + described(v));
      return;
    case FieldForm::Flag:
      if (!PyBool_Check(v) && !py::is_numpy_bool(v)) refuse(at + " must be True or False, got " + described(v));
      return;
    case FieldForm::Number:
      if (PyBool_Check(v) || PyUnicode_Check(v) || !PyNumber_Check(v) || list_like(v))
        refuse(at + " must be a number, got " + described(v));
      return;
  }
}

// Each annotation is a dict (its `kind` required, other keys as given) or a
// list of the thirteen fields in order.
void check_annotations(PyObject* o) {
  if (!PyList_Check(o) && !PyTuple_Check(o))
    refuse("argument 'annotations' must be a list of dicts, got " + described(o));
  // The items the list really holds: a subclass's __len__ may claim any length.
  const py::HeldItems list(o);
  for (Py_ssize_t i = 0; i < list.size(); ++i) {
    PyObject* a = list[i];
    const std::string at = place("annotations", static_cast<size_t>(i));
    if (PyDict_Check(a)) {
      PyObject* kind = PyDict_GetItemString(a, "kind");
      if (kind == nullptr) refuse(at + " has no 'kind': give one such as \"hline\", \"vline\", \"rect\" or \"text\"");
      for (const AnnotationField& f : kAnnotationFields) {
        const std::string key(f.key);
        const Ref v = Ref::borrow(PyDict_GetItemString(a, key.c_str()));
        if (v) check_annotation_field(at + "['" + key + "']", f, v.get());
      }
    } else if ((PyList_Check(a) || PyTuple_Check(a)) &&
               static_cast<size_t>(PySequence_Fast_GET_SIZE(a)) == kAnnotationFieldCount) {
      const py::HeldItems fields(a);
      for (size_t k = 0; k < kAnnotationFieldCount; ++k)
        check_annotation_field(at + "[" + std::to_string(k) + "] (" + std::string(kAnnotationFields[k].key) + ")",
                               kAnnotationFields[k], fields[static_cast<Py_ssize_t>(k)]);
    } else {
      refuse(at + " must be a dict such as {\"kind\": \"hline\", \"y\": 10}, got " + described(a));
    }
  }
}

// ---- nested lists of texts ----------------------------------------------------

bool plain_sequence(PyObject* o) { return PyList_Check(o) || PyTuple_Check(o); }

// A list of `depth` levels whose leaves are texts (None allowed where
// `none_leaf`): images (one level) and descriptions (three: item, row,
// texts). Other iterables stand as the options text reads them.
void check_text_levels(const std::string& at, PyObject* o, int depth, bool none_leaf, bool top) {
  if (depth == 0) {
    if (!PyUnicode_Check(o) && !(none_leaf && o == Py_None))
      refuse(at + " must be a text" + (none_leaf ? " or None" : "") + ", got " + described(o));
    return;
  }
  if (!plain_sequence(o)) {
    if (top && !PyUnicode_Check(o) && !PyBytes_Check(o) && !PyDict_Check(o) && !PyNumber_Check(o)) return;
    refuse((top ? "argument '" + at + "'" : at) + " must be a list" + (depth > 1 ? " of lists" : "") +
           " of texts, got " + described(o));
  }
  const py::HeldItems items(o);
  for (Py_ssize_t i = 0; i < items.size(); ++i)
    check_text_levels(at + "[" + std::to_string(i) + "]", items[i], depth - 1, none_leaf, false);
}

// The builders whose rows of numbers are a matrix, with the key that names
// its columns: a table they are handed stands as it is laid out, its
// column names naming the columns.
struct MatrixBuilder {
  std::string_view builder, column_key;
};
constexpr MatrixBuilder kMatrixBuilders[] = {{"build_heatmap", "col_labels"}, {"build_heatmap3d_chart", "x_labels"}};

std::string_view matrix_column_key(std::string_view builder) {
  for (const MatrixBuilder& m : kMatrixBuilders)
    if (m.builder == builder) return m.column_key;
  return {};
}

// One keyword (or positional) value of a known field, read by its kind; a
// replaced object, or none when it stands as given.
Ref read_field(std::string_view builder, std::string_view name, PyObject* o, OptionKind kind) {
  // A pyarrow scalar stands for its Python value (a null for no value).
  if (Ref v = arrow_scalar_value(o)) {
    if (v.get() == Py_None) return v;
    Ref read = read_field(builder, name, v.get(), kind);
    return read ? std::move(read) : std::move(v);
  }
  // The message's subject, made only for a message or a number check.
  const auto arg = [&] { return "argument '" + std::string(name) + "'"; };
  switch (kind) {
    case OptionKind::TextList: return read_labels(name, o);
    case OptionKind::NumberList: return read_numbers(name, o);
    case OptionKind::NumberMatrix:
      // A `matrix` is a matrix wherever it is given.
      return read_rows(name, o, name == "matrix" || !matrix_column_key(builder).empty() ? TableRows::AsLaidOut
                                                                                       : TableRows::PerColumn);
    case OptionKind::Text:
      if (!PyUnicode_Check(o)) refuse(arg() + " must be a text, got " + described(o));
      return Ref();
    case OptionKind::Flag:
      if (!PyBool_Check(o) && !py::is_numpy_bool(o)) refuse(arg() + " must be True or False, got " + described(o));
      return Ref();
    case OptionKind::Number:
      if (PyBool_Check(o) || PyUnicode_Check(o) || !PyNumber_Check(o) || list_like(o))
        refuse(arg() + " must be a number, got " + described(o));
      if (is_complex_number(o)) refuse(arg() + " must be a real number, got a complex number (" + str_of(o) + ")");
      return Ref();
    case OptionKind::I32:
    case OptionKind::U32:
    case OptionKind::U8:
    case OptionKind::Count:
      // A NaN is left out, as the options text leaves it out.
      if (PyFloat_Check(o) && std::isnan(PyFloat_AS_DOUBLE(o))) return Ref();
      if (name == "width" || name == "height") {
        pixel_size(builder, name, o);
      } else {
        const auto [lo, hi] = kind_range(kind);
        whole_number(arg(), o, lo, hi);
      }
      return Ref();
    case OptionKind::U32List:
    case OptionKind::I32List:
      check_whole_list(name, o, kind);
      return Ref();
    case OptionKind::AnnotationList:
      check_annotations(o);
      return Ref();
    case OptionKind::OptTextList:
      check_text_levels(std::string(name), o, 1, /*none_leaf=*/true, /*top=*/true);
      return Ref();
    case OptionKind::TextCube:
      check_text_levels(std::string(name), o, 3, /*none_leaf=*/false, /*top=*/true);
      return Ref();
    default:
      return Ref();
  }
}

// A value whose reading runs no Python code (no __float__, __index__ or
// __iter__ of the caller's), so that the keywords cannot change under it.
bool plain_scalar(PyObject* o) {
  return PyUnicode_CheckExact(o) || PyLong_CheckExact(o) || PyFloat_CheckExact(o) || PyBool_Check(o) || o == Py_None;
}

bool runs_no_code(PyObject* o) {
  return plain_scalar(o) || already_plain(o, plain_scalar) || numeric_vector(o);
}

// The names of a list of Series ([north, south]) when one of them carries a
// name; one without is named by its place, as unnamed series are ("S2").
std::optional<std::vector<std::string>> series_names_of(PyObject* o) {
  if (!PyList_Check(o) && !PyTuple_Check(o)) return std::nullopt;
  // A list of numbers (the usual `values`) is told by its first item, before
  // any copy of a long list is taken.
  if (PySequence_Fast_GET_SIZE(o) < 1) return std::nullopt;
  PyObject* first = PySequence_Fast_ITEMS(o)[0];
  if (PyFloat_Check(first) || PyLong_Check(first) || PyList_Check(first) || PyTuple_Check(first) ||
      PyUnicode_Check(first) || first == Py_None)
    return std::nullopt;
  const py::HeldItems list(o);
  if (list.size() < 1) return std::nullopt;
  Ref names = Ref::steal(py::check(PyList_New(list.size())));
  bool named = false;
  for (Py_ssize_t i = 0; i < list.size(); ++i) {
    PyObject* series = list[i];
    if (PyList_Check(series) || PyTuple_Check(series) || PyUnicode_Check(series) || is_array(series) ||
        !PySequence_Check(series))
      return std::nullopt;
    Ref name = Ref::steal(PyObject_GetAttrString(series, "name"));
    if (!name) {
      PyErr_Clear();
      return std::nullopt;
    }
    if (PyCallable_Check(name.get())) return std::nullopt;
    // A polars Series is named "" until named.
    if (name.get() == Py_None || (PyUnicode_Check(name.get()) && PyUnicode_GET_LENGTH(name.get()) == 0)) {
      name = Ref::steal(py::new_text("S" + std::to_string(i + 1)));
    } else {
      named = true;
    }
    PyList_SET_ITEM(names.get(), i, name.release());
  }
  if (!named) return std::nullopt;
  return name_texts(names.get());
}

}  // namespace

bool reads_table_as_laid_out(std::string_view builder) { return !matrix_column_key(builder).empty(); }

int32_t pixel_whole_number(std::string_view name, PyObject* o) {
  return static_cast<int32_t>(whole_number("argument '" + std::string(name) + "'", o, -2147483648LL, 2147483647LL));
}

void require_positive_pixels(std::string_view builder, std::string_view name, int32_t pixels) {
  // Heatmaps fit their rows to a height of 0.
  const bool zero_fits = name == "height" && builder == "build_heatmap";
  if (pixels < 1 && !(zero_fits && pixels == 0))
    refuse("argument '" + std::string(name) + "' must be a positive number of pixels, got " + std::to_string(pixels));
}

int32_t pixel_argument(const py::Call& call, std::string_view name) {
  PyObject* o = call.arg(name);
  return o ? pixel_whole_number(name, o) : call.i32(name);
}

int32_t pixel_size(std::string_view builder, std::string_view name, PyObject* o) {
  const int32_t pixels = pixel_whole_number(name, o);
  require_positive_pixels(builder, name, pixels);
  return pixels;
}

bool is_complex_number(PyObject* o) {
  return PyComplex_Check(o) || (py::numpy_loaded() && PyArray_IsScalar(o, ComplexFloating));
}

void refuse_complex_number(const std::string& place, PyObject* o, std::string_view rule) {
  refuse(place + " is a complex number (" + str_of(o) + "): " + std::string(rule));
}

std::vector<std::string> name_texts(PyObject* names) {
  std::vector<Ref> items = items_of("names", names, "a list of names");
  std::vector<std::string> texts(items.size());
  std::vector<size_t> timestamps;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string timestamp;
    Ref text;
    try {
      text = label_of("names", i, items[i].get(), timestamp);
    } catch (const py::ErrorAlreadySet&) {
      // A name no label can be (None, NaN): as Python prints it.
      if (!PyErr_ExceptionMatches(PyExc_ValueError)) throw;
      PyErr_Clear();
      text = Ref::steal(py::check(PyObject_Str(items[i].get())));
    }
    if (text) {
      texts[i] = text_of(text.get());
    } else {
      texts[i] = std::move(timestamp);
      timestamps.push_back(i);
    }
  }
  if (!timestamps.empty()) {
    std::vector<std::string> times;
    for (size_t i : timestamps) times.push_back(std::move(texts[i]));
    write_time_labels_in_axis_form(times);
    for (size_t k = 0; k < timestamps.size(); ++k) texts[timestamps[k]] = std::move(times[k]);
  }
  return texts;
}

std::optional<std::string> row_label_text(PyObject* holder, size_t i) {
  if (holder == nullptr || PyList_Check(holder) || PyTuple_Check(holder) || is_array(holder)) return std::nullopt;
  Ref index = Ref::steal(PyObject_GetAttrString(holder, "index"));
  if (!index || PyCallable_Check(index.get())) {
    PyErr_Clear();
    return std::nullopt;
  }
  // A default index (0, 1, 2, ...) says no more than the position.
  if (type_named(index.get(), "RangeIndex")) {
    Ref start = Ref::steal(PyObject_GetAttrString(index.get(), "start"));
    Ref step = Ref::steal(PyObject_GetAttrString(index.get(), "step"));
    if (!start || !step) {
      PyErr_Clear();
      return std::nullopt;
    }
    if (PyLong_Check(start.get()) && PyLong_AsLong(start.get()) == 0 && PyLong_Check(step.get()) &&
        PyLong_AsLong(step.get()) == 1)
      return std::nullopt;
  }
  std::vector<std::string> texts = name_texts(index.get());
  if (i >= texts.size()) return std::nullopt;
  return std::move(texts[i]);
}

Ref read_number_list(std::string_view name, PyObject* o) {
  Ref read = read_numbers(name, o);
  return read ? std::move(read) : Ref::borrow(o);
}

BuilderInputs::BuilderInputs(const BuilderArgs& args, ChartRecordReader& record) : args_(args) {
  // Labels and values in the record's plain form are what the readers below
  // pass on untouched: taking them into the record is their check too.
  // Until the caller's code may have run, what was taken stands.
  bool taken_stands = true;
  if (args.labels && !record.take_labels(args.labels)) {
    taken_stands = false;
    labels_ = read_labels("labels", args.labels);
    if (labels_) args_.labels = labels_.get();
  }
  std::vector<std::string> column_names;
  const std::string_view matrix_columns = matrix_column_key(args.name);
  const TableRows table_form = matrix_columns.empty() ? TableRows::PerColumn : TableRows::AsLaidOut;
  // Only lists and tuples: an array of one column is read as that column.
  if (args.values && table_form == TableRows::PerColumn)
    if (std::optional<std::vector<std::string>> names = series_names_of(args.values)) column_names = std::move(*names);
  if (args.values && !((PyList_CheckExact(args.values) || PyTuple_CheckExact(args.values)) &&
                       record.take_values(args.values))) {
    taken_stands = false;
    values_ = read_values(args.values, column_names, table_form);
    if (values_) args_.values = values_.get();
  }
  if (args.kwargs && PyDict_Check(args.kwargs)) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    std::vector<std::pair<Ref, Ref>> replaced;
    // Made before the first value whose reading may run the caller's code.
    std::optional<py::DictWalkGuard> guard;
    while (PyDict_Next(args.kwargs, &pos, &key, &value)) {
      OptionKind kind{};
      if (value == Py_None || !PyUnicode_Check(key)) continue;
      Py_ssize_t n = 0;
      const char* k = PyUnicode_AsUTF8AndSize(key, &n);
      if (k == nullptr) throw py::ErrorAlreadySet{};
      const std::string_view name(k, static_cast<size_t>(n));
      if (!chart_field_kind(name, kind)) continue;
      if (!guard && !runs_no_code(value)) {
        guard.emplace(args.kwargs);
        taken_stands = false;
      }
      Ref hold = Ref::borrow(value);
      // Series (or a matrix) given as a table are named by its columns, as `values` are.
      if ((name == "series" || (name == "matrix" && table_form == TableRows::AsLaidOut)) && column_names.empty()) {
        if (std::optional<std::vector<std::string>> names = table_column_names(value); names && names->size() > 1)
          column_names = std::move(*names);
        else if (name == "series" && (names = series_names_of(value)))
          column_names = std::move(*names);
      }
      Ref read = read_field(args.name, name, value, kind);
      if (guard) guard->check_unchanged();
      if (read) replaced.emplace_back(Ref::borrow(key), std::move(read));
    }
    if (!replaced.empty()) {
      kwargs_ = Ref::steal(py::check(PyDict_Copy(args.kwargs)));
      for (auto& [k, v] : replaced) py::check_status(PyDict_SetItem(kwargs_.get(), k.get(), v.get()));
      args_.kwargs = kwargs_.get();
    }
  }
  if (!column_names.empty()) name_by_columns(matrix_columns.empty() ? "series_names" : matrix_columns, column_names);
  if (!taken_stands) record.forget_taken();
}

// A table's columns are its series, or a matrix' columns: their names name
// them (under `key`), unless the caller named them.
void BuilderInputs::name_by_columns(std::string_view key, const std::vector<std::string>& names) {
  const std::string key_text(key);
  PyObject* given = args_.kwargs && PyDict_Check(args_.kwargs) ? PyDict_GetItemString(args_.kwargs, key_text.c_str())
                                                                 : nullptr;
  if (given != nullptr && given != Py_None) return;
  Ref kwargs = args_.kwargs && PyDict_Check(args_.kwargs) ? Ref::steal(py::check(PyDict_Copy(args_.kwargs)))
                                                          : Ref::steal(py::check(PyDict_New()));
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(names.size()))));
  for (size_t i = 0; i < names.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text(names[i]));
  py::check_status(PyDict_SetItemString(kwargs.get(), key_text.c_str(), list.get()));
  kwargs_ = std::move(kwargs);
  args_.kwargs = kwargs_.get();
}

}  // namespace zq::charts
