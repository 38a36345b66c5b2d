#include "bindings/commands/ml/extract_py.hpp"

#include "ml/params/class_shape.hpp"
#include "bindings/commands/ml/tables_py.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"
#include "core/sys/memory_budget.hpp"
#include "ml/linalg/finite_scan.hpp"
#include "bindings/python/ref.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace zq::ml {

namespace {

enum class Kind { F64, F32, I64, I32, Other };

Kind kind_of(PyArrayObject* a) {
  PyArray_Descr* d = PyArray_DESCR(a);
  if (!PyArray_ISNOTSWAPPED(a) || PyDataType_HASFIELDS(d)) return Kind::Other;
  const npy_intp size = PyArray_ITEMSIZE(a);
  if (d->kind == 'f' && size == 8) return Kind::F64;
  if (d->kind == 'f' && size == 4) return Kind::F32;
  if (d->kind == 'i' && size == 8) return Kind::I64;
  if (d->kind == 'i' && size == 4) return Kind::I32;
  return Kind::Other;
}

// A NumPy array with `ndim` dimensions, or null.
PyArrayObject* array_of(PyObject* o, int ndim) {
  if (!py::is_ndarray(o)) return nullptr;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  return PyArray_NDIM(a) == ndim ? a : nullptr;
}

template <class T>
T load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Reads a 1-D array element by element in index order (any stride) through
// `convert`; one block copy when it is contiguous and of the target type.
template <class Src, class Dst, class Convert>
std::vector<Dst> read_vector(PyArrayObject* a, Convert convert) {
  const npy_intp n = PyArray_DIM(a, 0);
  const npy_intp stride = PyArray_STRIDE(a, 0);
  const char* base = PyArray_BYTES(a);
  require_memory(static_cast<size_t>(n), sizeof(Dst), a);  // a broadcast array claims more than it holds
  std::vector<Dst> out(static_cast<size_t>(n));
  if constexpr (std::is_same_v<Src, Dst>) {
    if (stride == static_cast<npy_intp>(sizeof(Src)) || n <= 1) {
      if (n > 0) std::memcpy(out.data(), base, static_cast<size_t>(n) * sizeof(Src));
      return out;
    }
  }
  for (npy_intp i = 0; i < n; ++i) out[static_cast<size_t>(i)] = convert(load<Src>(base + i * stride));
  return out;
}

template <class Src>
Matrix read_matrix(PyArrayObject* a) {
  Matrix m;
  m.n_rows = static_cast<size_t>(PyArray_DIM(a, 0));
  m.n_cols = static_cast<size_t>(PyArray_DIM(a, 1));
  const npy_intp rs = PyArray_STRIDE(a, 0), cs = PyArray_STRIDE(a, 1);
  const char* base = PyArray_BYTES(a);
  require_memory(m.n_rows, m.n_cols, sizeof(double), a);
  m.data.resize(m.n_rows * m.n_cols);
  if (m.data.empty()) return m;
  const bool rows_packed = m.n_rows <= 1 || rs == static_cast<npy_intp>(m.n_cols * sizeof(Src));
  const bool cols_packed = m.n_cols <= 1 || cs == static_cast<npy_intp>(sizeof(Src));
  if constexpr (std::is_same_v<Src, double>) {
    if (rows_packed && cols_packed) {
      std::memcpy(m.data.data(), base, m.data.size() * sizeof(double));
      return m;
    }
  }
  double* out = m.data.data();
  for (size_t r = 0; r < m.n_rows; ++r) {
    const char* row = base + static_cast<npy_intp>(r) * rs;
    if (cols_packed) {
      for (size_t c = 0; c < m.n_cols; ++c) *out++ = static_cast<double>(load<Src>(row + c * sizeof(Src)));
    } else {
      for (size_t c = 0; c < m.n_cols; ++c) *out++ = static_cast<double>(load<Src>(row + static_cast<npy_intp>(c) * cs));
    }
  }
  return m;
}

void refuse_text(PyObject* o) {
  if (PyUnicode_Check(o)) py::check_item_sequence(o);
}

constexpr const char* kMatrixForms =
    "; X must be 2-D: a NumPy array, a pandas DataFrame, any object with __array__, or a list of rows of numbers";

// A SciPy sparse matrix or array (it has no array form NumPy reads) is
// refused in words, not item by item.
void refuse_sparse(PyObject* x, const char* name) {
  if (!PyObject_HasAttrString(x, "tocsr") || !PyObject_HasAttrString(x, "toarray") || !PyObject_HasAttrString(x, "nnz"))
    return;
  py::raise(PyExc_TypeError, std::string(name) + " is a sparse matrix (" + Py_TYPE(x)->tp_name +
                                 "), which is not supported: give a dense array, for example " + name + ".toarray()");
}

// "<name>[i]" or "<name>[i][j]": where an item of a named argument lies.
std::string position(std::string_view name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// Row r of a nested sequence; with a name, a failure tells the row or the
// item it lies in.
std::vector<double> read_row(PyObject* row, size_t r, const char* name) {
  if (name == nullptr) return py::to_f64_sequence(row);
  try {
    py::check_item_sequence(row);
  } catch (const py::ErrorAlreadySet&) {
    py::rethrow_in_context(position(name, r) + ": ");
  }
  const py::HeldItems items(row);
  std::vector<double> out;
  py::reserve_items(out, items.count());
  for (size_t c = 0; c < items.count(); ++c) {
    try {
      out.push_back(py::to_f64(items[static_cast<Py_ssize_t>(c)]));
    } catch (const py::ErrorAlreadySet&) {
      py::rethrow_in_context(position(name, r) + "[" + std::to_string(c) + "]: ");
    }
  }
  return out;
}

// `a` converted by NumPy to a C-ordered array of `typenum` (forced: the
// caller knows the values keep their meaning).
py::Ref numpy_cast(PyArrayObject* a, int typenum) {
  PyArray_Descr* type = PyArray_DescrFromType(typenum);  // stolen below
  return py::Ref::steal(py::check(PyArray_FromAny(reinterpret_cast<PyObject*>(a), type, 0, 0,
                                                  NPY_ARRAY_CARRAY_RO | NPY_ARRAY_FORCECAST, nullptr)));
}

bool numeric_kind(PyArrayObject* a) {
  const char k = PyArray_DESCR(a)->kind;
  return k == 'b' || k == 'i' || k == 'u' || k == 'f';
}

// "(2, 3)", "(5,)", "()": an array's shape as NumPy writes it.
std::string shape_text(PyArrayObject* a) {
  std::string out = "(";
  for (int d = 0; d < PyArray_NDIM(a); ++d) out += (d ? ", " : "") + std::to_string(PyArray_DIM(a, d));
  return out + (PyArray_NDIM(a) == 1 ? ",)" : ")");
}

// A numeric array (bool, integer, float) that no array path takes, as a
// float64 copy made by NumPy: the values the item-by-item path would read,
// without a Python call per item. Empty for other arrays.
py::Ref float64_copy(PyArrayObject* a) {
  if (kind_of(a) == Kind::F64 || kind_of(a) == Kind::F32 || !numeric_kind(a)) return {};
  return numpy_cast(a, NPY_FLOAT64);
}

int32_t saturate_label(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);  // truncates toward zero
}

template <class T>
struct Owned {
  std::vector<T> values;
};

template <class T>
void free_owned(PyObject* capsule) {
  delete static_cast<Owned<T>*>(PyCapsule_GetPointer(capsule, "zq.ml.buffer"));
}

template <class T>
PyObject* wrap_vector(std::vector<T>& values, int typenum) {
  py::require_numpy();
  npy_intp dims[1] = {static_cast<npy_intp>(values.size())};
  if (values.empty()) return py::check(PyArray_ZEROS(1, dims, typenum, 0));
  auto owned = std::make_unique<Owned<T>>();
  owned->values = std::move(values);
  void* data = owned->values.data();
  py::Ref array = py::Ref::steal(py::check(PyArray_SimpleNewFromData(1, dims, typenum, data)));
  PyObject* capsule = PyCapsule_New(owned.get(), "zq.ml.buffer", free_owned<T>);
  if (capsule == nullptr) py::throw_current_error();
  owned.release();  // the capsule owns it now
  // Steals the capsule, also when it fails.
  py::check_status(PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(array.get()), capsule));
  return array.release();
}

}  // namespace

Matrix ml_extract_matrix(PyObject* x, const char* name) {
  py::Ref held = numpy_array_like(x);
  if (held) x = held.get();
  refuse_complex(x, name != nullptr ? name : "X");
  if (PyArrayObject* a = array_of(x, 2)) {
    if (py::Ref wide = float64_copy(a)) {
      held = std::move(wide);
      a = reinterpret_cast<PyArrayObject*>(held.get());
    }
    switch (kind_of(a)) {
      case Kind::F64: return read_matrix<double>(a);
      case Kind::F32: return read_matrix<float>(a);
      default: break;
    }
  }
  if (name != nullptr && py::is_ndarray(x) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(x)) != 2)
    py::raise_value_error(std::string(name) + " must be 2-D (one row per sample): got an array of shape " +
                          shape_text(reinterpret_cast<PyArrayObject*>(x)) +
                          "; reshape one feature with x.reshape(-1, 1), one sample with x.reshape(1, -1)");
  if (name != nullptr) refuse_sparse(x, name);
  try {
    py::check_item_sequence(x);
  } catch (const py::ErrorAlreadySet&) {
    if (name == nullptr) throw;
    py::rethrow_in_context(std::string(name) + ": ", kMatrixForms);
  }
  const py::HeldItems items(x);
  Matrix m;
  if (items.size() == 0) return m;
  m.n_rows = items.count();
  for (size_t r = 0; r < m.n_rows; ++r) {
    std::vector<double> row = read_row(items[static_cast<Py_ssize_t>(r)], r, name);
    if (r == 0) {
      // The whole matrix is checked once its width is known: rows given as
      // one list repeated claim far more than the Python objects hold.
      m.n_cols = row.size();
      require_memory(m.n_rows, m.n_cols, sizeof(double), x);
      m.data.reserve(m.n_rows * m.n_cols);
    } else if (row.size() != m.n_cols) {
      py::raise_value_error("every row of x must have the same length: row " + std::to_string(r) + " has " +
                            std::to_string(row.size()) + " values, row 0 has " + std::to_string(m.n_cols));
    }
    m.data.insert(m.data.end(), row.begin(), row.end());
  }
  return m;
}

std::vector<int32_t> ml_extract_labels(PyObject* y) {
  if (PyArrayObject* a = array_of(y, 1)) {
    switch (kind_of(a)) {
      case Kind::I64:
        // The low 32 bits, read as a signed value.
        return read_vector<int64_t, int32_t>(a, [](int64_t v) {
          return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
        });
      case Kind::I32: return read_vector<int32_t, int32_t>(a, [](int32_t v) { return v; });
      case Kind::F64: return read_vector<double, int32_t>(a, saturate_label);
      default: break;
    }
  }
  refuse_text(y);
  return py::to_i32_sequence(y);
}

std::vector<double> ml_extract_targets(PyObject* y) {
  if (PyArrayObject* a = array_of(y, 1)) {
    switch (kind_of(a)) {
      case Kind::F64: return read_vector<double, double>(a, [](double v) { return v; });
      case Kind::F32: return read_vector<float, double>(a, [](float v) { return static_cast<double>(v); });
      case Kind::I64: return read_vector<int64_t, double>(a, [](int64_t v) { return static_cast<double>(v); });
      default: break;
    }
  }
  refuse_text(y);
  return py::to_f64_sequence(y);
}

PyObject* ml_matrix_to_numpy(std::vector<double> data, size_t n_rows, size_t n_cols) {
  py::require_numpy();
  if (n_rows == 0 || n_cols == 0 || data.size() != n_rows * n_cols) {
    npy_intp dims[2] = {0, 0};
    return py::check(PyArray_ZEROS(2, dims, NPY_FLOAT64, 0));
  }
  py::Ref flat = py::Ref::steal(wrap_vector(data, NPY_FLOAT64));
  npy_intp dims[2] = {static_cast<npy_intp>(n_rows), static_cast<npy_intp>(n_cols)};
  PyArray_Dims shape{dims, 2};
  return py::check(PyArray_Newshape(reinterpret_cast<PyArrayObject*>(flat.get()), &shape, NPY_CORDER));
}

NewMatrixArray ml_new_matrix_array(size_t n_rows, size_t n_cols) {
  py::require_numpy();
  if (n_rows == 0 || n_cols == 0) {
    npy_intp dims[2] = {0, 0};
    return {py::Ref::steal(py::check(PyArray_ZEROS(2, dims, NPY_FLOAT64, 0))), {}};
  }
  npy_intp dims[2] = {static_cast<npy_intp>(n_rows), static_cast<npy_intp>(n_cols)};
  py::Ref array = py::Ref::steal(py::check(PyArray_EMPTY(2, dims, NPY_FLOAT64, 0)));
  auto* data = static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(array.get())));
  return {std::move(array), {data, n_rows * n_cols}};
}

PyObject* ml_vector_to_numpy(std::vector<double> values) { return wrap_vector(values, NPY_FLOAT64); }
PyObject* ml_labels_to_numpy(std::vector<int32_t> labels) { return wrap_vector(labels, NPY_INT32); }

std::vector<int32_t> label_sequence(const py::Call& call, std::string_view name) {
  PyObject* o = call.arg(name);
  if (PyArrayObject* a = array_of(o, 1)) {
    const Kind k = kind_of(a);
    if (k == Kind::I32) return read_vector<int32_t, int32_t>(a, [](int32_t v) { return v; });
    if (k == Kind::I64) {
      bool fits = true;
      std::vector<int32_t> out = read_vector<int64_t, int32_t>(a, [&fits](int64_t v) {
        fits &= v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(v);
      });
      if (fits) return out;
      // Out of range: the item-by-item path raises the exact error.
    }
  }
  return call.i32_sequence(name);
}

std::vector<double> float_sequence(const py::Call& call, std::string_view name) {
  PyObject* o = call.arg(name);
  if (PyArrayObject* a = array_of(o, 1)) {
    switch (kind_of(a)) {
      case Kind::F64: return read_vector<double, double>(a, [](double v) { return v; });
      case Kind::F32: return read_vector<float, double>(a, [](float v) { return static_cast<double>(v); });
      case Kind::I64: return read_vector<int64_t, double>(a, [](int64_t v) { return static_cast<double>(v); });
      case Kind::I32: return read_vector<int32_t, double>(a, [](int32_t v) { return static_cast<double>(v); });
      default: break;
    }
  }
  return call.f64_sequence(name);
}

namespace {
// The array when it can be read in place as doubles, else null.
PyArrayObject* in_place_doubles(PyObject* o) {
  PyArrayObject* a = array_of(o, 1);
  if (a == nullptr || kind_of(a) != Kind::F64 || !PyArray_ISALIGNED(a)) return nullptr;
  if (PyArray_DIM(a, 0) > 1 && PyArray_STRIDE(a, 0) != static_cast<npy_intp>(sizeof(double))) return nullptr;
  return a;
}
DoubleView view_of(PyArrayObject* a) {
  DoubleView v;
  v.keep = py::Ref::borrow(reinterpret_cast<PyObject*>(a));
  v.view = {reinterpret_cast<const double*>(PyArray_DATA(a)), static_cast<size_t>(PyArray_DIM(a, 0))};
  return v;
}
DoubleView owning(std::vector<double> values) {
  DoubleView v;
  v.owned = std::move(values);
  v.view = v.owned;
  return v;
}
}  // namespace

DoubleView targets_view(PyObject* y) {
  if (PyArrayObject* a = in_place_doubles(y)) return view_of(a);
  return owning(ml_extract_targets(y));
}

DoubleView float_sequence_view(const py::Call& call, std::string_view name) {
  if (PyArrayObject* a = in_place_doubles(call.arg(name))) return view_of(a);
  return owning(float_sequence(call, name));
}

DoubleView model_targets_view(PyObject* y, std::string_view name) {
  if (PyArrayObject* a = in_place_doubles(y)) return view_of(a);
  if (PyUnicode_Check(y) || PyBytes_Check(y))
    py::raise_type_error(std::string(name) + " must be a sequence of numbers, not a string");
  return owning(model_targets(y, name));
}

namespace {

// A NumPy masked array of numbers as float64 with its masked values as NaN
// (missing), never the hidden values under the mask; empty for anything else.
py::Ref masked_as_missing(PyObject* o) {
  if (!py::is_ndarray(o) || PyArray_CheckExact(o) || std::strcmp(Py_TYPE(o)->tp_name, "MaskedArray") != 0 ||
      !numeric_kind(reinterpret_cast<PyArrayObject*>(o)))
    return {};
  py::Ref wide = py::Ref::steal(py::check(PyObject_CallMethod(o, "astype", "s", "float64")));
  return py::Ref::steal(py::check(PyObject_CallMethod(wide.get(), "filled", "d", std::nan(""))));
}

}  // namespace

py::Ref numpy_array_like(PyObject* o) {
  // Tables and their columns are read column by column, by their own
  // libraries, so that missing values and nullable types keep their meaning.
  if (is_table(o)) return table_number_array(o, "X");
  if (is_column(o)) return column_array(o);
  if (py::Ref filled = masked_as_missing(o)) return filled;
  if (py::is_ndarray(o) || PyList_Check(o) || PyTuple_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) ||
      PyDict_Check(o))
    return {};
  // A memoryview is read through its buffer, as NumPy reads it.
  if (!PyMemoryView_Check(o) && !PyObject_HasAttrString(o, "__array__") &&
      !PyObject_HasAttrString(o, "__array_interface__") && !PyObject_HasAttrString(o, "__array_struct__"))
    return {};
  py::require_numpy();
  return py::Ref::steal(py::check(PyArray_FromAny(o, nullptr, 0, 0, 0, nullptr)));
}

namespace {

// y as one NumPy array with one dimension when it is an array or an
// array-like: a column vector (n, 1) is read as (n,); a y of several
// columns is refused. Empty when y is not an array (a list, a tuple, ...).
py::Ref one_dimensional(PyObject* y, std::string_view name) {
  py::Ref array = numpy_array_like(y);
  if (!array && py::is_ndarray(y)) array = py::Ref::borrow(y);
  if (!array) return {};
  auto* a = reinterpret_cast<PyArrayObject*>(array.get());
  if (PyArray_NDIM(a) == 2 && PyArray_DIM(a, 1) == 1)
    return py::Ref::steal(py::check(PyArray_Ravel(a, NPY_CORDER)));
  if (PyArray_NDIM(a) != 1)
    py::raise_value_error(std::string(name) + " must be one-dimensional (one value per row of X): got an array of shape " +
                          shape_text(a));
  return array;
}

[[noreturn]] void refuse_text_labels(std::string_view name) {
  py::raise_value_error(std::string(name) +
                        ": string class labels are not supported; encode them as integers first (for example with "
                        "LabelEncoder)");
}

// The largest magnitude up to which every integer is a double: a float label
// beyond it may stand for several integers and is refused.
constexpr double kExactFloatLabel = 9007199254740992.0;  // 2**53

[[noreturn]] void refuse_label(std::string_view name, size_t i, const std::string& why) {
  py::raise_value_error(std::string(name) + why + " at index " + std::to_string(i) + ": class labels must be integers");
}

// A float class label: an integral value held exactly; NaN, infinities,
// fractions and values beyond 2**53 are refused.
int64_t integral_label(double v, std::string_view name, size_t i) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kExactFloatLabel) return static_cast<int64_t>(v);
  std::string what = std::isnan(v)   ? " contains NaN"
                     : std::isinf(v) ? " contains infinity"
                     : v != std::trunc(v) ? " contains fractional values (" + plain_shortest(v) + ")"
                                          : " contains a float label too large to be held exactly (" +
                                                plain_shortest(v) + ", beyond 2**53)";
  refuse_label(name, i, what);
}

std::vector<int64_t> integral_labels(PyArrayObject* a, std::string_view name) {
  py::Ref wide;
  if (kind_of(a) != Kind::F64) {
    wide = numpy_cast(a, NPY_FLOAT64);
    a = reinterpret_cast<PyArrayObject*>(wide.get());
  }
  size_t i = 0;
  return read_vector<double, int64_t>(a, [&](double v) { return integral_label(v, name, i++); });
}

// An unsigned 64-bit label array: every value must fit a signed 64-bit one.
std::vector<int64_t> unsigned_labels(PyArrayObject* a, std::string_view name) {
  size_t i = 0;
  return read_vector<uint64_t, int64_t>(a, [&](uint64_t v) {
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      refuse_label(name, i, " contains a label beyond the 64-bit integer range (" + std::to_string(v) + ")");
    ++i;
    return static_cast<int64_t>(v);
  });
}

// Labels given item by item: floats (Python's and NumPy's) must be
// integral, texts are refused, anything else is read as a 64-bit integer.
std::vector<int64_t> labels_from_items(PyObject* y, std::string_view name) {
  const bool numpy = py::numpy_loaded();
  const py::HeldItems items(y);
  std::vector<int64_t> out;
  py::reserve_items(out, items.count());
  for (size_t i = 0; i < items.count(); ++i) {
    PyObject* item = items[static_cast<Py_ssize_t>(i)];
    if (PyFloat_Check(item) || (numpy && PyArray_IsScalar(item, Floating))) {
      out.push_back(integral_label(py::to_f64(item), name, i));
    } else if (PyUnicode_Check(item) || PyBytes_Check(item)) {
      refuse_text_labels(name);
    } else {
      try {
        out.push_back(py::to_i64(item));
      } catch (const py::ErrorAlreadySet&) {
        if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
          PyErr_Clear();
          refuse_label(name, i, " contains a label beyond the 64-bit integer range");
        }
        py::rethrow_in_context(position(name, i) + ": ");
      }
    }
  }
  return out;
}

// The sequence check of a named y, telling the accepted forms on failure.
void check_named_sequence(PyObject* y, std::string_view name, const char* forms) {
  try {
    py::check_item_sequence(y);
  } catch (const py::ErrorAlreadySet&) {
    py::rethrow_in_context(std::string(name) + ": ", forms);
  }
}

}  // namespace

std::vector<int64_t> model_labels64(PyObject* y, std::string_view name) {
  const py::Ref array = one_dimensional(y, name);
  if (array) {
    auto* a = reinterpret_cast<PyArrayObject*>(array.get());
    const char k = PyArray_DESCR(a)->kind;
    if (k == 'f') return integral_labels(a, name);
    if (k == 'U' || k == 'S') refuse_text_labels(name);
    if (k == 'u' && PyArray_ITEMSIZE(a) == 8) {
      const py::Ref native = numpy_cast(a, NPY_UINT64);
      return unsigned_labels(reinterpret_cast<PyArrayObject*>(native.get()), name);
    }
    if (k == 'b' || k == 'i' || k == 'u') {
      py::Ref wide;
      if (kind_of(a) != Kind::I64) {
        wide = numpy_cast(a, NPY_INT64);
        a = reinterpret_cast<PyArrayObject*>(wide.get());
      }
      return read_vector<int64_t, int64_t>(a, [](int64_t v) { return v; });
    }
    y = array.get();
  }
  check_named_sequence(y, name,
                       "; y must be 1-D: a NumPy array, a pandas Series, any object with __array__, or a list of "
                       "integer class labels");
  return labels_from_items(y, name);
}

std::vector<int32_t> model_labels(PyObject* y, std::string_view name) {
  const std::vector<int64_t> wide = model_labels64(y, name);
  std::vector<int32_t> out(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] < std::numeric_limits<int32_t>::min() || wide[i] > std::numeric_limits<int32_t>::max())
      py::raise_value_error(std::string(name) + "[" + std::to_string(i) + "]: the class label " +
                            std::to_string(wide[i]) + " is beyond the 32-bit range this function takes");
    out[i] = static_cast<int32_t>(wide[i]);
  }
  return out;
}

std::vector<double> named_numbers(PyObject* y, std::string_view name) {
  const py::Ref array = one_dimensional(y, name);
  py::Ref wide;
  if (array) {
    y = array.get();
    const char kind = PyArray_DESCR(reinterpret_cast<PyArrayObject*>(y))->kind;
    if (kind == 'U' || kind == 'S')
      py::raise_type_error(std::string(name) + " must hold numbers, one per row of x: got an array of text; encode " +
                           "text labels as numbers first (for example with LabelEncoder)");
    if ((wide = float64_copy(reinterpret_cast<PyArrayObject*>(y)))) y = wide.get();
  }
  std::vector<double> out;
  if (array && kind_of(reinterpret_cast<PyArrayObject*>(y)) != Kind::Other) {
    out = ml_extract_targets(y);
  } else {
    check_named_sequence(y, name,
                         "; y must be 1-D: a NumPy array, a pandas Series, any object with __array__, or a list of "
                         "numbers");
    const py::HeldItems items(y);
    py::reserve_items(out, items.count());
    for (size_t i = 0; i < items.count(); ++i) {
      try {
        out.push_back(py::to_f64(items[static_cast<Py_ssize_t>(i)]));
      } catch (const py::ErrorAlreadySet&) {
        py::rethrow_in_context(position(name, i) + ": ");
      }
    }
  }
  return out;
}

std::vector<double> model_targets(PyObject* y, std::string_view name) {
  std::vector<double> out = named_numbers(y, name);
  const size_t bad = linalg::first_non_finite(out);
  if (bad < out.size())
    py::raise_value_error(std::string(name) + (std::isnan(out[bad]) ? " contains NaN" : " contains infinity") +
                          " at index " + std::to_string(bad));
  return out;
}

}  // namespace zq::ml
