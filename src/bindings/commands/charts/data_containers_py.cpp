#include "bindings/commands/charts/data_containers_py.hpp"

#include "bindings/commands/charts/builder_inputs_py.hpp"

#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"

namespace zq::charts {

namespace {

using py::Ref;

// Whether `o` is an instance of `module.name`, the module being one already
// imported; an object of a library nobody loaded belongs to none of its
// classes.
bool instance_of_loaded(PyObject* o, const char* module, const char* name) {
  Ref mod = Ref::steal(PyImport_GetModule(Ref::steal(py::check(PyUnicode_FromString(module))).get()));
  if (!mod) {
    if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
    return false;
  }
  Ref cls = Ref::steal(PyObject_GetAttrString(mod.get(), name));
  if (!cls) {
    PyErr_Clear();
    return false;
  }
  const int is = PyObject_IsInstance(o, cls.get());
  if (is < 0) throw py::ErrorAlreadySet{};
  return is == 1;
}

// The plain forms and exact arrays never hold a container's values.
bool plain_form(PyObject* o) {
  return PyList_CheckExact(o) || PyTuple_CheckExact(o) || PyUnicode_Check(o) || PyBytes_Check(o) ||
         PyDict_Check(o) || PyFloat_CheckExact(o) || PyLong_CheckExact(o) || o == Py_None ||
         (py::numpy_loaded() && PyArray_CheckExact(o));
}

Ref call_method(PyObject* o, const char* method) {
  return Ref::steal(py::check(PyObject_CallMethod(o, method, nullptr)));
}

bool is_arrow_column(PyObject* o) {
  return instance_of_loaded(o, "pyarrow", "Array") || instance_of_loaded(o, "pyarrow", "ChunkedArray");
}

bool is_arrow_table(PyObject* o) {
  return instance_of_loaded(o, "pyarrow", "Table") || instance_of_loaded(o, "pyarrow", "RecordBatch");
}

std::string text_of(PyObject* o, bool as_repr) {
  Ref s = Ref::steal(py::check(as_repr ? PyObject_Repr(o) : PyObject_Str(o)));
  Py_ssize_t n = 0;
  const char* p = PyUnicode_AsUTF8AndSize(s.get(), &n);
  if (p == nullptr) throw py::ErrorAlreadySet{};
  return std::string(p, static_cast<size_t>(n));
}

bool truthy(PyObject* o) { return py::check_status(PyObject_IsTrue(o)) == 1; }

// `a` when it is a plain NumPy array of numbers (which every reader takes
// as it is, without a Python object per value); else null.
Ref if_numeric_array(Ref a) {
  if (!a || !py::numpy_loaded() || !PyArray_CheckExact(a.get())) return Ref();
  const int t = PyArray_TYPE(reinterpret_cast<PyArrayObject*>(a.get()));
  // Booleans stay True and False in a list: as labels they are words.
  return PyTypeNum_ISINTEGER(t) || PyTypeNum_ISFLOAT(t) ? std::move(a) : Ref();
}

enum class Library { Arrow, Polars, Pandas };

// A column's values: numbers without a null as a NumPy array, anything else
// as a list (nulls as None; pandas keeps its own markers, NA and NaN).
Ref column_values(PyObject* column, Library lib) {
  const bool arrow = lib == Library::Arrow;
  Ref nulls = lib == Library::Pandas ? Ref::borrow(Py_False)
              : arrow                ? Ref::steal(py::check(PyObject_GetAttrString(column, "null_count")))
                                     : call_method(column, "null_count");
  if (!truthy(nulls.get())) {
    // A copy where the column's memory cannot be shared (booleans, chunks);
    // a column NumPy cannot hold is listed instead.
    Ref a;
    if (Ref method = Ref::steal(PyObject_GetAttrString(column, "to_numpy"))) {
      Ref args = Ref::steal(py::check(PyTuple_New(0)));
      Ref kwargs = Ref::steal(py::check(PyDict_New()));
      if (arrow) py::check_status(PyDict_SetItemString(kwargs.get(), "zero_copy_only", Py_False));
      a = Ref::steal(PyObject_Call(method.get(), args.get(), kwargs.get()));
    }
    if (!a) {
      if (!PyErr_ExceptionMatches(PyExc_Exception)) throw py::ErrorAlreadySet{};
      PyErr_Clear();
    }
    if (Ref numeric = if_numeric_array(std::move(a))) return numeric;
  }
  return call_method(column, arrow ? "to_pylist" : lib == Library::Polars ? "to_list" : "tolist");
}

// A masked array's values, masked entries as None; an array of one column
// (n × 1) as that column, as plain arrays of one column are read. With no
// entry masked, its data as they are.
Ref masked_items(PyObject* o) {
  Ref mask = Ref::steal(py::check(PyObject_GetAttrString(o, "mask")));
  Ref any = call_method(mask.get(), "any");
  if (!truthy(any.get())) return Ref::steal(py::check(PyObject_GetAttrString(o, "data")));
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  if (PyArray_NDIM(a) == 2 && PyArray_DIMS(a)[1] == 1) {
    Ref flat = call_method(o, "ravel");  // the method keeps the mask; the C ravel would not
    return call_method(flat.get(), "tolist");
  }
  return call_method(o, "tolist");
}

}  // namespace

bool is_masked_array(PyObject* o) {
  return py::is_ndarray_quiet(o) && !PyArray_CheckExact(o) && instance_of_loaded(o, "numpy.ma.core", "MaskedArray");
}

bool is_masked_constant(PyObject* o) {
  return py::is_ndarray_quiet(o) && !PyArray_CheckExact(o) && instance_of_loaded(o, "numpy.ma.core", "MaskedConstant");
}

Ref arrow_scalar_value(PyObject* o) {
  if (plain_form(o) || !instance_of_loaded(o, "pyarrow", "Scalar")) return Ref();
  return call_method(o, "as_py");
}

namespace {

// Which library's table `o` is, if any.
std::optional<Library> table_library(PyObject* o) {
  if (plain_form(o)) return std::nullopt;
  if (is_arrow_table(o)) return Library::Arrow;
  if (instance_of_loaded(o, "polars", "DataFrame")) return Library::Polars;
  if (instance_of_loaded(o, "pandas", "DataFrame")) return Library::Pandas;
  return std::nullopt;
}

// A table's column names as a list.
Ref column_name_list(PyObject* o, Library lib) {
  Ref names = Ref::steal(py::check(PyObject_GetAttrString(o, lib == Library::Arrow ? "column_names" : "columns")));
  return Ref::steal(py::check(PySequence_List(names.get())));
}

// A column's name in a place ("values['price'][2]"): as Python writes a
// text or a whole number, else its label text quoted ('2022-01-01').
std::string name_in_place(PyObject* name, const std::string& label) {
  if (PyUnicode_Check(name) || PyLong_CheckExact(name)) return text_of(name, true);
  return "'" + label + "'";
}

}  // namespace

std::optional<std::vector<std::string>> table_column_names(PyObject* o) {
  const std::optional<Library> lib = table_library(o);
  if (!lib) return std::nullopt;
  const Ref list = column_name_list(o, *lib);
  return name_texts(list.get());
}

std::optional<TableColumns> table_columns(PyObject* o) {
  const std::optional<Library> lib_of = table_library(o);
  if (!lib_of) return std::nullopt;
  const Library lib = *lib_of;
  TableColumns t;
  Ref columns;
  if (lib == Library::Arrow) columns = Ref::steal(py::check(PyObject_GetAttrString(o, "columns")));
  if (lib == Library::Polars) columns = call_method(o, "get_columns");
  if (lib != Library::Pandas) t.null_word = "null";
  Ref name_list = column_name_list(o, lib);
  const Py_ssize_t n = PyList_GET_SIZE(name_list.get());
  Ref iloc = columns ? Ref() : Ref::steal(py::check(PyObject_GetAttrString(o, "iloc")));
  t.names = name_texts(name_list.get());
  for (Py_ssize_t j = 0; j < n; ++j) {
    PyObject* name = PyList_GET_ITEM(name_list.get(), j);
    t.name_reprs.push_back(name_in_place(name, t.names[static_cast<size_t>(j)]));
    Ref column;
    if (columns) {
      column = Ref::steal(py::check(PySequence_GetItem(columns.get(), j)));
    } else {
      // By position: pandas allows columns of the same name.
      Ref all = Ref::steal(py::check(PySlice_New(nullptr, nullptr, nullptr)));
      Ref at = Ref::steal(py::check(PyLong_FromSsize_t(j)));
      Ref key = Ref::steal(py::check(PyTuple_Pack(2, all.get(), at.get())));
      column = Ref::steal(py::check(PyObject_GetItem(iloc.get(), key.get())));
    }
    t.columns.push_back(column_values(column.get(), lib));
  }
  return t;
}

std::optional<ContainerItems> container_items(PyObject* o) {
  if (plain_form(o)) return std::nullopt;
  if (py::is_ndarray_quiet(o)) {
    if (!is_masked_array(o)) return std::nullopt;
    return ContainerItems{masked_items(o), "masked"};
  }
  if (is_arrow_column(o)) return ContainerItems{column_values(o, Library::Arrow), "null"};
  if (instance_of_loaded(o, "polars", "Series")) return ContainerItems{column_values(o, Library::Polars), "null"};
  if (std::optional<TableColumns> t = table_columns(o); t && t->columns.size() == 1)
    return ContainerItems{std::move(t->columns[0]), t->null_word};
  return std::nullopt;
}

}  // namespace zq::charts
