#include "bindings/commands/charts/kwargs_py.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "bindings/python/convert.hpp"
#include "bindings/python/dict_walk.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/json/value.hpp"
#include "core/text/json/writer.hpp"
#include "core/sys/memory_budget.hpp"
#include "core/text/number_text.hpp"

namespace zq::charts {

namespace {

using py::Ref;

// Every Python error met while a rule is tried is dropped.
inline void drop_error() { PyErr_Clear(); }

bool is_numpy_bool(PyObject* o) {
  try {
    return py::is_numpy_bool(o);
  } catch (const py::ErrorAlreadySet&) {
    drop_error();
    return false;
  }
}

bool is_array(PyObject* o) { return py::is_ndarray_quiet(o); }

// An array of one or more dimensions is a sequence, never a scalar: NumPy
// would otherwise turn a one-element array into a bare number.
bool scalar_conversions_apply(PyObject* o) {
  return !(is_array(o) && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) >= 1);
}

bool as_i64(PyObject* o, int64_t& out) {
  // A float has no integer index; an exact int or float is no array.
  if (PyFloat_CheckExact(o)) return false;
  if (!PyLong_CheckExact(o) && !scalar_conversions_apply(o)) return false;
  const long long v = PyLong_AsLongLong(o);
  if (v == -1 && PyErr_Occurred()) {
    drop_error();
    return false;
  }
  out = v;
  return true;
}

bool as_f64(PyObject* o, double& out) {
  if (PyFloat_CheckExact(o)) {
    out = PyFloat_AS_DOUBLE(o);
    return true;
  }
  if (!PyLong_CheckExact(o) && !scalar_conversions_apply(o)) return false;
  const double v = PyFloat_AsDouble(o);
  if (v == -1.0 && PyErr_Occurred()) {
    drop_error();
    return false;
  }
  out = v;
  return true;
}

bool as_utf8(PyObject* o, std::string_view& out) {
  Py_ssize_t n = 0;
  const char* s = PyUnicode_AsUTF8AndSize(o, &n);
  if (s == nullptr) {
    drop_error();
    return false;
  }
  out = std::string_view(s, static_cast<size_t>(n));
  return true;
}

using json::NumberRun;

// The longest text one number takes, with its comma: the room checked before
// a run of numbers is written, so a claimed length never ends the process.
constexpr size_t kNumberTextBytes = 25;

// ---- NumPy buffers ---------------------------------------------------

enum class ArrayKind { None, F64, I64 };

// A well-behaved float64 or int64 array of one or two dimensions.
ArrayKind fast_array_kind(PyObject* o) {
  if (!is_array(o)) return ArrayKind::None;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  const int nd = PyArray_NDIM(a);
  if (nd < 1 || nd > 2) return ArrayKind::None;
  if (!PyArray_ISALIGNED(a) || !PyArray_ISNOTSWAPPED(a)) return ArrayKind::None;
  switch (PyArray_TYPE(a)) {
    case NPY_FLOAT64: return ArrayKind::F64;
    case NPY_INT64: return ArrayKind::I64;
    default: return ArrayKind::None;
  }
}

template <class T>
inline T element(const char* base, npy_intp stride, npy_intp i) {
  return *reinterpret_cast<const T*>(base + stride * i);
}

// One row of the buffer: doubles (int64 converted when `as_double`) or ints.
void write_row(std::string& out, const char* base, npy_intp n, npy_intp stride, ArrayKind kind, bool as_double) {
  reserve_more(out, static_cast<size_t>(n) * kNumberTextBytes + 2);
  out += '[';
  if (kind == ArrayKind::F64 || as_double) {
    NumberRun run(out);
    for (npy_intp i = 0; i < n; ++i) {
      if (i) run.comma();
      run.number(kind == ArrayKind::F64 ? element<double>(base, stride, i)
                                        : static_cast<double>(element<int64_t>(base, stride, i)));
    }
  } else {
    for (npy_intp i = 0; i < n; ++i) {
      if (i) out += ',';
      text::append_int(out, element<int64_t>(base, stride, i));
    }
  }
  out += ']';
}

// 1-D: numbers (floats) or integers; 2-D: rows of doubles.
void write_fast_array(std::string& out, PyObject* o, ArrayKind kind) {
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  const char* base = static_cast<const char*>(PyArray_DATA(a));
  const npy_intp* dims = PyArray_DIMS(a);
  const npy_intp* strides = PyArray_STRIDES(a);
  if (PyArray_NDIM(a) == 1) {
    require_memory(static_cast<size_t>(dims[0]), kNumberTextBytes, o);
    write_row(out, base, dims[0], strides[0], kind, false);
    return;
  }
  require_memory(static_cast<size_t>(dims[0]), static_cast<size_t>(dims[1]), kNumberTextBytes, o);
  out += '[';
  for (npy_intp r = 0; r < dims[0]; ++r) {
    if (r) out += ',';
    write_row(out, base + strides[0] * r, dims[1], strides[1], kind, true);
  }
  out += ']';
}

bool is_fast_2d(PyObject* o, ArrayKind kind) {
  return kind != ArrayKind::None && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) == 2;
}

// ---- sequences ---------------------------------------------------------

// The items of a sequence (not a text), held while they are converted, or
// nothing when it is none or cannot be iterated.
std::optional<py::HeldItems> sequence_items(PyObject* o) {
  if (PyUnicode_Check(o) || !PySequence_Check(o)) return std::nullopt;
  try {
    return std::optional<py::HeldItems>(std::in_place, o);
  } catch (const py::ErrorAlreadySet&) {
    drop_error();
    return std::nullopt;
  }
}

// Rule: a list of lists of doubles (an empty sequence qualifies); None in a
// row stands for a missing number.
bool write_list_of_lists(PyObject* o, std::string& out) {
  const ArrayKind kind = fast_array_kind(o);
  if (is_fast_2d(o, kind)) {
    write_fast_array(out, o, kind);
    return true;
  }
  if (kind != ArrayKind::None) {
    // A 1-D float64/int64 array: its items are numbers, so only the empty
    // one reads as a list of lists.
    if (PyArray_DIMS(reinterpret_cast<PyArrayObject*>(o))[0] != 0) return false;
    out += "[]";
    return true;
  }
  const auto items = sequence_items(o);
  if (!items) return false;
  const Py_ssize_t n = items->size();
  std::string text(1, '[');
  for (Py_ssize_t r = 0; r < n; ++r) {
    PyObject* row = (*items)[r];
    if (r) text += ',';
    const ArrayKind rk = fast_array_kind(row);
    if (rk != ArrayKind::None && PyArray_NDIM(reinterpret_cast<PyArrayObject*>(row)) == 1) {
      auto* a = reinterpret_cast<PyArrayObject*>(row);
      write_row(text, static_cast<const char*>(PyArray_DATA(a)), PyArray_DIMS(a)[0], PyArray_STRIDES(a)[0], rk, true);
      continue;
    }
    const auto cells = sequence_items(row);
    if (!cells) return false;
    const Py_ssize_t m = cells->size();
    const auto& cell = *cells;
    reserve_more(text, cells->count() * kNumberTextBytes + 2);
    text += '[';
    {
      NumberRun run(text);
      for (Py_ssize_t c = 0; c < m; ++c) {
        // None in a row is a missing number, written as null like a NaN.
        double v = std::numeric_limits<double>::quiet_NaN();
        if (cell[c] != Py_None && !as_f64(cell[c], v)) return false;
        if (c) run.comma();
        run.number(v);
      }
    }
    text += ']';
  }
  text += ']';
  out += text;
  return true;
}

// Rules over the items of a flat sequence: all integers, all numbers (None
// among them a missing number), all texts; each is tried from the start.
// Each writes straight into `out`, which is cut back to where it was when
// the rule fails.
bool write_flat_sequence(PyObject* o, std::string& out) {
  const ArrayKind kind = fast_array_kind(o);
  if (kind != ArrayKind::None && !is_fast_2d(o, kind)) {
    write_fast_array(out, o, kind);
    return true;
  }
  const auto items = sequence_items(o);
  if (!items) return false;
  const Py_ssize_t n = items->size();
  const auto& it = *items;
  const size_t mark = out.size();
  const size_t count = static_cast<size_t>(n);
  bool ok = true;
  out += '[';
  for (Py_ssize_t i = 0; i < n && ok; ++i) {
    int64_t v = 0;
    ok = as_i64(it[i], v);
    if (i == 0 && ok) reserve_more(out, count * kNumberTextBytes + 2);
    if (i) out += ',';
    text::append_int(out, v);
  }
  if (ok) {
    out += ']';
    return true;
  }
  out.resize(mark);
  out += '[';
  ok = true;
  {
    NumberRun run(out);
    for (Py_ssize_t i = 0; i < n && ok; ++i) {
      double v = std::numeric_limits<double>::quiet_NaN();  // None: a missing number, null like a NaN
      ok = it[i] == Py_None || as_f64(it[i], v);
      if (i == 0 && ok) reserve_more(out, count * kNumberTextBytes + 2);
      if (i) run.comma();
      run.number(v);
    }
  }
  if (ok) {
    out += ']';
    return true;
  }
  out.resize(mark);
  out += '[';
  ok = true;
  for (Py_ssize_t i = 0; i < n && ok; ++i) {
    std::string_view s;
    ok = PyUnicode_Check(it[i]) && as_utf8(it[i], s);
    // Room from each text itself (escaped, at most six bytes a byte): the
    // same long text repeated must not be multiplied by the count up front.
    if (ok) reserve_more(out, s.size() * 6 + 4);
    if (i) out += ',';
    json::append_string(out, s);
  }
  if (ok) {
    out += ']';
    return true;
  }
  out.resize(mark);
  return false;
}

// Last rule: Python's own json.dumps, read back with sorted object keys.
bool write_via_dumps(PyObject* o, std::string& out) {
  Ref json_module = Ref::steal(PyImport_ImportModule("json"));
  if (!json_module) {
    drop_error();
    return false;
  }
  Ref dumped = Ref::steal(PyObject_CallMethod(json_module.get(), "dumps", "(O)", o));
  if (!dumped) {
    drop_error();
    return false;
  }
  std::string_view text;
  if (!PyUnicode_Check(dumped.get()) || !as_utf8(dumped.get(), text)) return false;
  try {
    const json::Value v = json::parse(text);
    if (v.is_null()) return false;
    json::write(out, v, json::KeyOrder::Sorted);
    return true;
  } catch (const json::Error&) {
    return false;
  }
}

// Python's str of a dict key, with what UTF-8 cannot hold as U+FFFD.
bool key_text(PyObject* key, std::string& out) {
  Ref s = Ref::steal(PyObject_Str(key));
  if (!s) {
    drop_error();
    return false;
  }
  std::string_view v;
  if (as_utf8(s.get(), v)) {
    out.assign(v);
    return true;
  }
  out.clear();
  const Py_ssize_t n = PyUnicode_GetLength(s.get());
  for (Py_ssize_t i = 0; i < n; ++i) {
    Py_UCS4 c = PyUnicode_ReadChar(s.get(), i);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    char buf[4];
    int len;
    if (c < 0x80) {
      buf[0] = static_cast<char>(c);
      len = 1;
    } else if (c < 0x800) {
      buf[0] = static_cast<char>(0xC0 | (c >> 6));
      buf[1] = static_cast<char>(0x80 | (c & 0x3F));
      len = 2;
    } else if (c < 0x10000) {
      buf[0] = static_cast<char>(0xE0 | (c >> 12));
      buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buf[2] = static_cast<char>(0x80 | (c & 0x3F));
      len = 3;
    } else {
      buf[0] = static_cast<char>(0xF0 | (c >> 18));
      buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buf[3] = static_cast<char>(0x80 | (c & 0x3F));
      len = 4;
    }
    out.append(buf, static_cast<size_t>(len));
  }
  if (PyErr_Occurred()) {
    drop_error();
    return false;
  }
  return true;
}

}  // namespace

bool py_to_json_value(PyObject* o, std::string& out) {
  if (o == nullptr || o == Py_None) return false;
  if (PyBool_Check(o)) {
    out += o == Py_True ? "true" : "false";
    return true;
  }
  if (is_numpy_bool(o)) {
    const int t = PyObject_IsTrue(o);
    if (t >= 0) {
      out += t ? "true" : "false";
      return true;
    }
    drop_error();
  }
  if (!PyFloat_CheckExact(o)) {  // a plain float never converts as an integer
    int64_t i = 0;
    if (as_i64(o, i)) {
      text::append_int(out, i);
      return true;
    }
  }
  double f = 0;
  if (as_f64(o, f)) {
    if (!std::isfinite(f)) return false;
    text::append_json_number(out, f);
    return true;
  }
  if (PyUnicode_Check(o)) {
    std::string_view s;
    if (as_utf8(o, s)) {
      json::append_string(out, s);
      return true;
    }
  } else {
    if (write_list_of_lists(o, out)) return true;
    if (write_flat_sequence(o, out)) return true;
  }
  return write_via_dumps(o, out);
}

std::string kwargs_to_chart_config(std::string_view title, PyObject* labels, PyObject* values,
                                   std::optional<std::string_view> theme, PyObject* kwargs) {
  std::vector<std::pair<std::string, std::string>> members;
  std::string v;
  if (!title.empty()) {
    json::append_string(v, title);
    members.emplace_back("title", std::move(v));
  }
  v.clear();
  if (labels != nullptr && py_to_json_value(labels, v)) members.emplace_back("labels", std::move(v));
  v.clear();
  if (values != nullptr) {
    if (!PyUnicode_Check(values) && write_list_of_lists(values, v)) {
      members.emplace_back("series", std::move(v));
    } else {
      v.clear();
      if (py_to_json_value(values, v)) members.emplace_back("values", std::move(v));
    }
  }
  v.clear();
  if (theme) {
    json::append_string(v, *theme);
    members.emplace_back("theme", std::move(v));
  }
  if (kwargs != nullptr && PyDict_Check(kwargs)) {
    const py::DictWalkGuard guard(kwargs);
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      Ref hold_key = Ref::borrow(key);
      Ref hold_value = Ref::borrow(value);
      std::string k;
      const bool have_key = key_text(key, k);
      v.clear();
      const bool have_value = have_key && py_to_json_value(value, v);
      guard.check_unchanged();
      if (have_value) members.emplace_back(std::move(k), std::move(v));
    }
  }
  std::string out;
  json::append_sorted_object(out, std::move(members));
  return out;
}

void raise_if_unreadable(const OptionsDiagnostics& diag) {
  if (diag.error) py::raise_value_error(*diag.error);
}

}  // namespace zq::charts
