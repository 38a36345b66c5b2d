/*
 * Reads tables and columns of pandas, Polars and PyArrow into float64 arrays or texts, knowing
 * them by type and module names, so none of the three has to be imported. A table is taken one
 * column at a time: the library's own column object becomes a NumPy array, is checked and
 * converted, and ends up in one row-by-row block. Numbers and texts share the first half of that
 * path and differ in what they accept. Refusals name the argument and, for a table, the column,
 * and the row where a single item is at fault.
 */
#include "bindings/commands/ml/tables_py.hpp"

#include "core/sys/memory_budget.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zq::ml {

using py::Ref;

namespace {

enum class Library { None, Pandas, Polars, Arrow };

// The default means neither a table nor a column. As table is false there too, a column is told by
// its library being set, which is_column checks.
struct Kind {
  Library library = Library::None;
  bool table = false;  // else one column
};

// The package a type comes from ("pandas" of "pandas.core.frame").
std::string package_of(PyTypeObject* t) {
  // A type without a readable module counts as having no package. The Python error is cleared each
  // time, since the caller goes on looking at other types.
  Ref module = Ref::steal(PyObject_GetAttrString(reinterpret_cast<PyObject*>(t), "__module__"));
  if (!module || !PyUnicode_Check(module.get())) {
    PyErr_Clear();
    return {};
  }
  const char* text = PyUnicode_AsUTF8(module.get());
  if (text == nullptr) {
    PyErr_Clear();
    return {};
  }
  // Without a dot find returns npos and substr keeps the whole text, so "polars" stays "polars".
  std::string_view m(text);
  return std::string(m.substr(0, m.find('.')));
}

std::string_view short_name(PyTypeObject* t) {
  // Types written in C often carry their module in tp_name and Python classes do not:
  // "pyarrow.lib.Table" and "Table" both give "Table".
  std::string_view n(t->tp_name);
  const size_t dot = n.rfind('.');
  return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// What an object is, read from its type and its bases: a table or a column
// of one of the three libraries, or neither. Plain containers and arrays are
// told apart first, without looking at any module.
Kind kind_of(PyObject* o) {
  if (PyList_Check(o) || PyTuple_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) || PyDict_Check(o) ||
      py::is_ndarray(o))
    return {};
  // The walk starts at the type itself and goes on through its bases. A user's subclass of
  // DataFrame fails the package test on its own module and is found one step later by its pandas
  // base.
  PyObject* mro = Py_TYPE(o)->tp_mro;
  if (mro == nullptr || !PyTuple_Check(mro)) return {};
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mro); ++i) {
    auto* t = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(mro, i));
    const std::string_view name = short_name(t);
    // The cheap name test comes first, so the module is looked up just for types that could match.
    if (name != "DataFrame" && name != "Series" && name != "Table" && name != "RecordBatch" &&
        name != "ChunkedArray" && name != "Array")
      continue;
    const std::string package = package_of(t);
    if (package == "pandas" && (name == "DataFrame" || name == "Series"))
      return {Library::Pandas, name == "DataFrame"};
    if (package == "polars" && (name == "DataFrame" || name == "Series"))
      return {Library::Polars, name == "DataFrame"};
    // PyArrow's typed arrays, such as Int64Array, are reached through their base Array. Table and
    // RecordBatch have columns; Array and ChunkedArray are one column.
    if (package == "pyarrow" && name != "DataFrame" && name != "Series")
      return {Library::Arrow, name == "Table" || name == "RecordBatch"};
  }
  return {};
}

Ref attr(PyObject* o, const char* name) { return Ref::steal(py::check(PyObject_GetAttrString(o, name))); }

// The column labels of a table as Python objects (a new list).
Ref column_labels(PyObject* table, Library lib) {
  // In PyArrow "columns" holds the data and not the labels, hence the other attribute. Copying
  // into a new list lets the callers use the unchecked list macros.
  Ref labels = attr(table, lib == Library::Arrow ? "column_names" : "columns");
  return Ref::steal(py::check(PySequence_List(labels.get())));
}

// "column 'price'" or "column 3" where the label is no str.
std::string column_text(PyObject* labels, size_t j) {
  PyObject* label = PyList_GET_ITEM(labels, static_cast<Py_ssize_t>(j));
  if (PyUnicode_Check(label)) {
    // A str with no UTF-8 form, such as one with a lone surrogate, falls back to the column's
    // number, counted from 0.
    if (const char* s = PyUnicode_AsUTF8(label)) return "column '" + std::string(s) + "'";
    PyErr_Clear();
  }
  return "column " + std::to_string(j);
}

// Column j of a table, as the library's own one-column object.
Ref column_object(PyObject* table, Library lib, size_t j) {
  const auto index = static_cast<Py_ssize_t>(j);
  if (lib == Library::Pandas) {
    // By position: labels may repeat or be no str.
    Ref iloc = attr(table, "iloc");
    // Builds the key of iloc[:, j]: a full slice for the rows and the position for the column.
    Ref all = Ref::steal(py::check(PySlice_New(nullptr, nullptr, nullptr)));
    Ref at = Ref::steal(py::check(PyLong_FromSsize_t(index)));
    Ref key = Ref::steal(py::check(PyTuple_Pack(2, all.get(), at.get())));
    return Ref::steal(py::check(PyObject_GetItem(iloc.get(), key.get())));
  }
  const char* method = lib == Library::Polars ? "to_series" : "column";
  // The "n" format reads a Py_ssize_t, so the index must have exactly that type.
  return Ref::steal(py::check(PyObject_CallMethod(table, method, "n", index)));
}

// A one-column object as the NumPy array its library makes of it.
Ref raw_column_array(PyObject* column, Library lib) {
  Ref out;
  if (lib == Library::Arrow) {
    Ref method = attr(column, "to_numpy");
    Ref args = Ref::steal(py::check(PyTuple_New(0)));
    Ref kwargs = Ref::steal(py::check(PyDict_New()));
    // By default a PyArrow array refuses to_numpy when it would have to copy, as it must for nulls
    // or text. False allows the copy.
    py::check_status(PyDict_SetItemString(kwargs.get(), "zero_copy_only", Py_False));
    out = Ref::steal(py::check(PyObject_Call(method.get(), args.get(), kwargs.get())));
  } else {
    out = Ref::steal(py::check(PyObject_CallMethod(column, "to_numpy", nullptr)));
  }
  // NumPy's C interface has to be loaded before PyArray_FromAny is called.
  py::require_numpy();
  if (!py::is_ndarray(out.get())) out = Ref::steal(py::check(PyArray_FromAny(out.get(), nullptr, 0, 0, 0, nullptr)));
  return out;
}

PyArrayObject* as_array(const Ref& r) { return reinterpret_cast<PyArrayObject*>(r.get()); }

// One letter for the dtype's family: float32 and float64 both give 'f', and an array of Python
// objects gives 'O'.
char dtype_kind(PyArrayObject* a) { return PyArray_DESCR(a)->kind; }

std::string dtype_text(PyArrayObject* a) {
  // This text goes into error messages, so a failure here yields "?" and does not replace the
  // error being reported.
  Ref descr = Ref::steal(PyObject_Str(reinterpret_cast<PyObject*>(PyArray_DESCR(a))));
  if (!descr) {
    PyErr_Clear();
    return "?";
  }
  const char* s = PyUnicode_AsUTF8(descr.get());
  if (s == nullptr) {
    PyErr_Clear();
    return "?";
  }
  return s;
}


bool is_text_item(PyObject* item) { return PyUnicode_Check(item) || PyBytes_Check(item); }

bool is_complex_item(PyObject* item) {
  // complex128 scalars derive from Python's complex, but complex64 ones need the NumPy test. That
  // test uses NumPy's C interface, so numpy_loaded() must come first.
  return PyComplex_Check(item) || (py::numpy_loaded() && PyArray_IsScalar(item, ComplexFloating));
}

// The caller puts the ", " into where, so a whole array can pass an empty one and still read well:
// "X holds complex numbers (complex64)".
[[noreturn]] void refuse_complex_in(const char* name, const std::string& where, const std::string& type) {
  py::raise_value_error(std::string(name) + " holds complex numbers (" + where + type +
                        "): the models read real numbers; give the real part (" + name +
                        ".real) or the magnitude (abs(" + name + ")) if one of them is meant");
}

// One column of numbers as contiguous doubles: a float64 array made by
// NumPy for numeric dtypes (kept in `keep`), else values read item by item
// into `owned`.
struct NumberColumn {
  // values points into keep's array or into owned. Moving the struct keeps it valid, because a
  // moved vector hands over its buffer; a copy would still point into the source's vector.
  Ref keep;
  std::vector<double> owned;
  const double* values = nullptr;
};

NumberColumn read_numbers(PyArrayObject* a, const char* name, const std::string& where) {
  NumberColumn col;
  const char kind = dtype_kind(a);
  const npy_intp n = PyArray_DIM(a, 0);
  if (kind == 'b' || kind == 'i' || kind == 'u' || kind == 'f') {
    // Asks for an aligned, contiguous array, because interleave steps through the values one by
    // one while a column taken out of a table may be strided. Integers beyond 2^53 are rounded:
    // 9007199254740993 becomes 9007199254740992. PyArray_FromAny takes over the descriptor's
    // reference.
    col.keep = Ref::steal(py::check(PyArray_FromAny(reinterpret_cast<PyObject*>(a), PyArray_DescrFromType(NPY_FLOAT64),
                                                    1, 1, NPY_ARRAY_CARRAY_RO | NPY_ARRAY_FORCECAST, nullptr)));
    col.values = static_cast<const double*>(PyArray_DATA(as_array(col.keep)));
    return col;
  }
  if (kind == 'c') refuse_complex_in(name, where + ", ", dtype_text(a));
  if (kind == 'U' || kind == 'S')
    py::raise_type_error(std::string(name) + " " + where + " holds text (" + dtype_text(a) +
                         "): the model reads numbers; encode text columns first (OneHotEncoder or OrdinalEncoder)");
  if (kind != 'O')
    py::raise_type_error(std::string(name) + " " + where + " holds " + dtype_text(a) +
                         " values, which are not numbers; convert the column to numbers first");
  col.owned.resize(static_cast<size_t>(n));
  for (npy_intp r = 0; r < n; ++r) {
    // An object array stores pointers, and PyArray_GETPTR1 follows the array's stride. The
    // reference is borrowed from the array, which the caller keeps alive.
    PyObject* item = *static_cast<PyObject**>(PyArray_GETPTR1(a, r));
    double& cell = col.owned[static_cast<size_t>(r)];
    // Missing items are sorted out first, since None and NA markers have no float value and would
    // be refused below as not numbers.
    if (is_missing_item(item)) {
      cell = std::nan("");
      continue;
    }
    // A lambda, so that the position text is built just for an item that is refused and not for
    // each cell.
    const auto at = [&] { return where + ", row " + std::to_string(r); };
    if (is_text_item(item))
      py::raise_type_error(std::string(name) + " " + where + " holds text (row " + std::to_string(r) + ": " +
                           short_repr(item) +
                           "): the model reads numbers; encode text columns first (OneHotEncoder or OrdinalEncoder)");
    // This must come before the conversion: PyFloat_AsDouble can take a NumPy complex scalar and
    // drop its imaginary part.
    if (is_complex_item(item)) refuse_complex_in(name, at() + ", ", Py_TYPE(item)->tp_name);
    const double v = PyFloat_AsDouble(item);
    // -1.0 is also a proper value, so it means failure just when a Python error is set as well.
    if (v == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      py::raise_type_error(std::string(name) + " " + at() + ": " + short_repr(item) + " (" + Py_TYPE(item)->tp_name +
                           ") is not a number");
    }
    cell = v;
  }
  col.values = col.owned.data();
  return col;
}

// Columns laid out row by row, a block of rows at a time so that the rows
// being written stay in cache while every column adds its values.
void interleave(const std::vector<NumberColumn>& columns, size_t n_rows, double* out) {
  // With 1000 rows the blocks are 0 to 511 and 512 to 999. In a table of 2 columns, row 3 of
  // column 1 lands at 3 * 2 + 1 = 7. Each column must hold n_rows values, as nothing is checked
  // here.
  constexpr size_t kBlockRows = 512;
  const size_t n_cols = columns.size();
  for (size_t begin = 0; begin < n_rows; begin += kBlockRows) {
    const size_t end = std::min(n_rows, begin + kBlockRows);
    for (size_t j = 0; j < n_cols; ++j) {
      const double* v = columns[j].values;
      for (size_t r = begin; r < end; ++r) out[r * n_cols + j] = v[r];
    }
  }
}

}  // namespace

std::string short_repr(PyObject* item) {
  Ref r = Ref::steal(PyObject_Repr(item));
  const char* s = r ? PyUnicode_AsUTF8(r.get()) : nullptr;
  if (s == nullptr) {
    // Callers are in the middle of writing their own error, so a failing repr is cleared and the
    // type's name serves in its place.
    PyErr_Clear();
    return Py_TYPE(item)->tp_name;
  }
  std::string out(s);
  // A text of exactly 40 stays whole, while one of 50 is cut to its first 37 and the dots bring it
  // to 40.
  if (out.size() > 40) out = out.substr(0, 37) + "...";
  return out;
}

bool is_missing_item(PyObject* item) {
  if (item == Py_None) return true;
  // NumPy's float64 scalars derive from Python's float, so their NaN is caught here too.
  if (PyFloat_Check(item)) return std::isnan(PyFloat_AS_DOUBLE(item));
  const std::string_view type = short_name(Py_TYPE(item));
  // Told by the type's short name, so pandas need not be loaded for the test.
  return type == "NAType";
}

bool is_table(PyObject* o) { return kind_of(o).table; }

bool is_column(PyObject* o) {
  const Kind k = kind_of(o);
  return k.library != Library::None && !k.table;
}

std::optional<std::vector<std::string>> table_column_names(PyObject* table) {
  const Kind k = kind_of(table);
  if (!k.table) return std::nullopt;
  Ref labels = column_labels(table, k.library);
  std::vector<std::string> names;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(labels.get()); ++i) {
    PyObject* label = PyList_GET_ITEM(labels.get(), i);
    // It is all or nothing: the labels 'a' and 3 give no names at all, not a list with one left
    // out.
    if (!PyUnicode_Check(label)) return std::nullopt;
    names.emplace_back(py::to_text(label));
  }
  return names;
}

py::Ref table_number_array(PyObject* table, const char* name) {
  // The object must be a table already, since its kind is not checked again before the labels and
  // columns are asked for.
  const Kind k = kind_of(table);
  py::require_numpy();
  Ref labels = column_labels(table, k.library);
  const auto n_cols = static_cast<size_t>(PyList_GET_SIZE(labels.get()));
  const Py_ssize_t length = PyObject_Length(table);
  if (length < 0) py::throw_current_error();
  const auto n_rows = static_cast<size_t>(length);
  // Asked before any column is read, for the size of the result: 1,000,000 rows of 10 columns are
  // 80,000,000 bytes.
  require_memory(n_rows, n_cols, sizeof(double), table);
  std::vector<NumberColumn> columns;
  columns.reserve(n_cols);
  for (size_t j = 0; j < n_cols; ++j) {
    Ref column = raw_column_array(column_object(table, k.library, j).get(), k.library);
    PyArrayObject* a = as_array(column);
    const std::string where = column_text(labels.get(), j);
    // Guards interleave, which reads n_rows values from each column without looking at its length.
    if (PyArray_NDIM(a) != 1 || static_cast<size_t>(PyArray_DIM(a, 0)) != n_rows)
      py::raise_type_error(std::string(name) + " " + where + " is not one value per row");
    // The column's array may go at the end of this round, because the NumberColumn holds its own
    // reference or its own copy of the values.
    columns.push_back(read_numbers(a, name, where));
  }
  npy_intp dims[2] = {static_cast<npy_intp>(n_rows), static_cast<npy_intp>(n_cols)};
  // The new array is not initialised; interleave writes every cell. The last argument, 0, asks for
  // row-by-row order, which is the layout interleave uses.
  Ref out = Ref::steal(py::check(PyArray_EMPTY(2, dims, NPY_FLOAT64, 0)));
  interleave(columns, n_rows, static_cast<double*>(PyArray_DATA(as_array(out))));
  return out;
}

py::Ref column_array(PyObject* column) {
  const Kind k = kind_of(column);
  Ref raw = raw_column_array(column, k.library);
  PyArrayObject* a = as_array(raw);
  // Typed arrays are returned without judging their dtype; just one-dimensional object arrays are
  // looked into.
  if (dtype_kind(a) != 'O' || PyArray_NDIM(a) != 1) return raw;
  // Objects: numbers with missing values among them become float64 with
  // NaN; anything else is left for the reader to take or refuse.
  const npy_intp n = PyArray_DIM(a, 0);
  // An empty column counts as no numbers and is returned as it is. The loop stops at the first
  // item that is neither a number nor missing.
  bool numbers = n > 0;
  bool missing = false;
  for (npy_intp r = 0; r < n && numbers; ++r) {
    PyObject* item = *static_cast<PyObject**>(PyArray_GETPTR1(a, r));
    const bool gap = is_missing_item(item);
    missing |= gap;
    numbers = gap || PyLong_Check(item) || PyFloat_Check(item) ||
              (py::numpy_loaded() && (PyArray_IsScalar(item, Integer) || PyArray_IsScalar(item, Floating) ||
                                      PyArray_IsScalar(item, Bool)));
  }
  // [1, None, 2.5] goes on and becomes [1.0, NaN, 2.5]. [1, 2] has no gap and ['a', None] has a
  // text, so both are returned unchanged. A column of nothing but None becomes all NaN.
  if (!numbers || !missing) return raw;
  NumberColumn values = read_numbers(a, "y", "column");
  npy_intp dims[1] = {n};
  // The values sit in a vector that ends with this call, so they are copied into an array that
  // owns its memory.
  Ref out = Ref::steal(py::check(PyArray_EMPTY(1, dims, NPY_FLOAT64, 0)));
  std::copy(values.values, values.values + n, static_cast<double*>(PyArray_DATA(as_array(out))));
  return out;
}

TableTexts table_texts(PyObject* table, const char* name) {
  const Kind k = kind_of(table);
  Ref labels = column_labels(table, k.library);
  TableTexts t;
  t.width = static_cast<size_t>(PyList_GET_SIZE(labels.get()));
  const Py_ssize_t length = PyObject_Length(table);
  if (length < 0) py::throw_current_error();
  t.n_rows = static_cast<size_t>(length);
  // Without columns the table counts as having no rows either, whatever its length says.
  if (t.width == 0) t.n_rows = 0;
  require_memory(t.n_rows, t.width, sizeof(std::string), table);
  t.values.resize(t.n_rows * t.width);
  for (size_t j = 0; j < t.width; ++j) {
    Ref column = raw_column_array(column_object(table, k.library, j).get(), k.library);
    PyArrayObject* a = as_array(column);
    const std::string where = column_text(labels.get(), j);
    const char kind = dtype_kind(a);
    // Text arrays and object arrays pass; in the latter each item is still judged below. Bytes
    // arrays are refused here with the numbers.
    if (kind != 'O' && kind != 'U')
      py::raise_type_error(std::string(name) + " " + where + " holds " + dtype_text(a) +
                           " values: the encoders read text categories; convert the column to text first (for "
                           "example with astype(str))");
    // Both kinds become a list of Python objects. Items of a 'U' array come out as NumPy str
    // scalars, which derive from str and so pass the test below.
    Ref items = Ref::steal(py::check(PySequence_List(column.get())));
    if (static_cast<size_t>(PyList_GET_SIZE(items.get())) != t.n_rows)
      py::raise_type_error(std::string(name) + " " + where + " is not one value per row");
    for (size_t r = 0; r < t.n_rows; ++r) {
      PyObject* item = PyList_GET_ITEM(items.get(), static_cast<Py_ssize_t>(r));
      if (PyUnicode_Check(item)) {
        // Texts are stored row by row: with 3 columns, row 2 of column 1 goes to 2 * 3 + 1 = 7.
        t.values[r * t.width + j] = py::to_owned_text(item);
        continue;
      }
      // Reached just by an item that is no str. Both ways on from here throw, so the text is built
      // at most once.
      const std::string at = std::string(name) + " " + where + ", row " + std::to_string(r);
      if (is_missing_item(item))
        py::raise_value_error(at + " is missing (" + short_repr(item) +
                              "): the encoders read text categories; fill or drop missing values first");
      py::raise_type_error(at + ": " + short_repr(item) + " is a " + Py_TYPE(item)->tp_name +
                           ", not a str: the encoders read text categories; convert the column to text first");
    }
  }
  return t;
}

void refuse_complex(PyObject* array, const char* name) {
  // Anything but a NumPy array passes here without being looked at, and so does an array of
  // objects, whose dtype letter is 'O' even if it holds complex items.
  if (!py::is_ndarray(array)) return;
  auto* a = reinterpret_cast<PyArrayObject*>(array);
  if (dtype_kind(a) == 'c') refuse_complex_in(name, "", dtype_text(a));
}

}  // namespace zq::ml
