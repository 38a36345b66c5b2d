#include "bindings/commands/ml/extract_py.hpp"

#include "bindings/python/held_items.hpp"
#include "bindings/python/numpy_api.hpp"
#include "core/sys/memory_budget.hpp"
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

Matrix ml_extract_matrix(PyObject* x) {
  if (PyArrayObject* a = array_of(x, 2)) {
    switch (kind_of(a)) {
      case Kind::F64: return read_matrix<double>(a);
      case Kind::F32: return read_matrix<float>(a);
      default: break;
    }
  }
  py::check_item_sequence(x);
  const py::HeldItems items(x);
  Matrix m;
  if (items.size() == 0) return m;
  m.n_rows = items.count();
  for (size_t r = 0; r < m.n_rows; ++r) {
    std::vector<double> row = py::to_f64_sequence(items[static_cast<Py_ssize_t>(r)]);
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

MatrixRead matrix_view(PyObject* x) {
  MatrixRead m;
  PyArrayObject* a = array_of(x, 2);
  if (a != nullptr && kind_of(a) == Kind::F64 && PyArray_ISALIGNED(a) && PyArray_IS_C_CONTIGUOUS(a)) {
    m.keep = py::Ref::borrow(x);
    m.n_rows = static_cast<size_t>(PyArray_DIM(a, 0));
    m.n_cols = static_cast<size_t>(PyArray_DIM(a, 1));
    m.values = {reinterpret_cast<const double*>(PyArray_DATA(a)), m.n_rows * m.n_cols};
    return m;
  }
  m.owned = ml_extract_matrix(x);
  m.values = m.owned.data;
  m.n_rows = m.owned.n_rows;
  m.n_cols = m.owned.n_cols;
  return m;
}

DoubleView targets_view(PyObject* y) {
  if (PyArrayObject* a = in_place_doubles(y)) return view_of(a);
  return owning(ml_extract_targets(y));
}

DoubleView float_sequence_view(const py::Call& call, std::string_view name) {
  if (PyArrayObject* a = in_place_doubles(call.arg(name))) return view_of(a);
  return owning(float_sequence(call, name));
}

}  // namespace zq::ml
