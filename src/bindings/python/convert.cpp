#include "bindings/python/convert.hpp"

#include "bindings/python/ref.hpp"
#include "core/text/page_copy.hpp"
#include "core/text/utf8_widen.hpp"
#include "html/page_text.hpp"

#include <limits>

namespace zq::py {

namespace {
constexpr const char* kOutOfRange = "out of range integral type conversion attempted";

PyObject* made(PyObject* o) {
  // The interpreter's own MemoryError (a page too large for a str) is the
  // caller's answer, not a broken invariant.
  if (o == nullptr && PyErr_ExceptionMatches(PyExc_MemoryError)) throw ErrorAlreadySet{};
  if (o == nullptr) {
    PyErr_Print();
    throw InternalError("Python API call failed");
  }
  return o;
}
}  // namespace

std::string_view to_text(PyObject* o) {
  if (!PyUnicode_Check(o)) raise_type_error(cannot_convert_message(o, "str"));
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
  if (utf8 == nullptr) throw_current_error();
  return {utf8, static_cast<size_t>(size)};
}

double to_f64(PyObject* o) {
  if (PyFloat_CheckExact(o)) return PyFloat_AS_DOUBLE(o);
  double v = PyFloat_AsDouble(o);
  if (v == -1.0 && PyErr_Occurred()) throw ErrorAlreadySet{};
  return v;
}

int64_t to_i64(PyObject* o) {
  Ref index = Ref::steal(check(PyNumber_Index(o)));
  long long v = PyLong_AsLongLong(index.get());
  if (v == -1 && PyErr_Occurred()) throw ErrorAlreadySet{};
  return v;
}

int32_t to_i32(PyObject* o) {
  int64_t v = to_i64(o);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    raise(PyExc_OverflowError, kOutOfRange);
  return static_cast<int32_t>(v);
}

namespace {

// The value of an unsigned parameter; an integer past 64 bits or below 0 is
// refused naming the value and the parameter's own bound (`too_large` ends
// the message: " is too large: ...").
uint64_t unsigned_value(PyObject* o, std::string_view too_large) {
  Ref index = Ref::steal(check(PyNumber_Index(o)));
  unsigned long long v = PyLong_AsUnsignedLongLong(index.get());
  if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw ErrorAlreadySet{};
    // The interpreter's text names neither the value nor the range.
    PyErr_Clear();
    Ref text = Ref::steal(check(PyObject_Str(index.get())));
    std::string message(to_text(text.get()));
    message += message.starts_with('-') ? std::string(" is negative: a count must be 0 or more")
                                        : std::string(too_large);
    raise(PyExc_OverflowError, message);
  }
  return v;
}

}  // namespace

uint64_t to_u64(PyObject* o) { return unsigned_value(o, " is too large: a count must be at most 18446744073709551615"); }

uint32_t to_u32(PyObject* o) {
  uint64_t v = unsigned_value(o, " is too large: it must be at most 4294967295");
  if (v > std::numeric_limits<uint32_t>::max()) raise(PyExc_OverflowError, kOutOfRange);
  return static_cast<uint32_t>(v);
}

uint8_t to_u8(PyObject* o) {
  // Read as a signed integer so that -1 gets the same message as 256.
  int64_t v = to_i64(o);
  if (v < 0 || v > std::numeric_limits<uint8_t>::max()) raise(PyExc_OverflowError, kOutOfRange);
  return static_cast<uint8_t>(v);
}

bool is_numpy_bool(PyObject* o) {
  // NumPy is only consulted when it is already loaded: an object cannot be a
  // NumPy scalar otherwise. NumPy 2 names the type `bool`, older ones `bool_`.
  PyObject* modules = PySys_GetObject("modules");
  if (modules == nullptr) return false;
  PyObject* numpy = PyDict_GetItemString(modules, "numpy");
  if (numpy == nullptr) return false;
  for (const char* name : {"bool", "bool_"}) {
    Ref type = Ref::steal(PyObject_GetAttrString(numpy, name));
    if (!type) {
      PyErr_Clear();
      continue;
    }
    if (PyType_Check(type.get()) && type.get() != reinterpret_cast<PyObject*>(&PyBool_Type)) {
      int hit = PyObject_IsInstance(o, type.get());
      if (hit < 0) throw_current_error();
      if (hit == 1) return true;
    }
  }
  return false;
}

namespace {

bool is_flag(PyObject* o) { return PyBool_Check(o) || is_numpy_bool(o); }

}  // namespace

double to_f64_not_bool(PyObject* o) {
  if (is_flag(o)) raise(PyExc_TypeError, "must be real number, not " + type_qualname(o));
  return to_f64(o);
}

uint64_t to_u64_not_bool(PyObject* o) {
  if (is_flag(o)) raise(PyExc_TypeError, "'" + type_qualname(o) + "' object cannot be interpreted as an integer");
  return to_u64(o);
}


bool to_flag(PyObject* o) {
  if (o == Py_True) return true;
  if (o == Py_False) return false;
  if (is_numpy_bool(o)) return check_status(PyObject_IsTrue(o)) == 1;
  raise_type_error(cannot_convert_message(o, "bool"));
}

void check_item_sequence(PyObject* o) {
  if (PyUnicode_Check(o)) raise_type_error("Can't extract `str` to `Vec`");
  if (!PySequence_Check(o)) raise_type_error(cannot_convert_message(o, "Sequence"));
}

std::vector<double> to_f64_sequence(PyObject* o) { return convert_items<double>(o, to_f64); }
std::vector<int32_t> to_i32_sequence(PyObject* o) { return convert_items<int32_t>(o, to_i32); }

PyObject* to_dict(PyObject* o) {
  if (!PyDict_Check(o)) raise_type_error(cannot_convert_message(o, "dict"));
  return o;
}

PyObject* to_tuple(PyObject* o) {
  if (!PyTuple_Check(o)) raise_type_error(cannot_convert_message(o, "tuple"));
  return o;
}

namespace {

// A page with a few characters beyond ASCII: made at its final width and
// written in one pass, ASCII runs widened sixteen bytes a turn (the
// decoder goes a character at a time once it meets the first). Text that is
// not valid UTF-8 goes to the decoder, which names the fault.
PyObject* new_page_text(std::string_view s) {
  const text::Utf8Extent e = text::utf8_extent(s);
  if (!e.valid || e.characters > static_cast<size_t>(std::numeric_limits<Py_ssize_t>::max()))
    return made(PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())));
  PyObject* o = made(PyUnicode_New(static_cast<Py_ssize_t>(e.characters), static_cast<Py_UCS4>(e.largest)));
  text::utf8_widen(s, PyUnicode_DATA(o), static_cast<int>(PyUnicode_KIND(o)));
  return o;
}

}  // namespace

PyObject* new_text(std::string_view s) {
  // A page is most often ASCII: it is copied straight into a compact ASCII
  // str (over the pool when large), the check done in the same pass, which
  // costs far less than the decoder's byte-at-a-time walk; only a text that
  // turns out not to be ASCII is decoded as UTF-8. Short texts go to the
  // decoder at once.
  constexpr size_t kPageSized = size_t{4} << 10;
  if (s.size() >= kPageSized) {
    PyObject* o = made(PyUnicode_New(static_cast<Py_ssize_t>(s.size()), 127));
    if (text::copy_checking_ascii(reinterpret_cast<char*>(PyUnicode_1BYTE_DATA(o)), s)) return o;
    Py_DECREF(o);
    return new_page_text(s);
  }
  return made(PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())));
}

std::optional<Ref> new_ascii_text(const html::PageText& page) {
  Ref o = Ref::steal(made(PyUnicode_New(static_cast<Py_ssize_t>(page.size()), 127)));
  if (!page.copy_checking_ascii(reinterpret_cast<char*>(PyUnicode_1BYTE_DATA(o.get())))) return std::nullopt;
  return o;
}

PyObject* new_float(double v) { return made(PyFloat_FromDouble(v)); }
PyObject* new_int(int64_t v) { return made(PyLong_FromLongLong(v)); }
PyObject* new_uint(uint64_t v) { return made(PyLong_FromUnsignedLongLong(v)); }
PyObject* new_bool(bool v) { return Py_NewRef(v ? Py_True : Py_False); }
PyObject* none() { return Py_NewRef(Py_None); }

}  // namespace zq::py
