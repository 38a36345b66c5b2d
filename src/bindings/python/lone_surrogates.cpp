/*
 * Searches a value and its nested containers for text that has no UTF-8 form, and raises a
 * ValueError at the first one found. The walk carries a place string that grows with each list
 * index or text key, so the message can point at the exact item. Strings are tested through the
 * interpreter's own UTF-8 conversion, NumPy text arrays by scanning their code points.
 */
#include "bindings/python/lone_surrogates.hpp"

#include <string>

#include "bindings/python/errors.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"

namespace zq::py {

namespace {

bool is_surrogate(Py_UCS4 c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string hex4(Py_UCS4 c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "U+";
  // Takes the four hex digits from the highest down: 0xD83D gives D, 8, 3, D and so "U+D83D".
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  return out;
}

[[noreturn]] void refuse_at(std::string_view place, Py_UCS4 c, size_t index) {
  raise_value_error("argument '" + std::string(place) + "': the text cannot be stored as UTF-8 (the lone surrogate " +
                    hex4(c) + " at index " + std::to_string(index) + "); give text without unpaired surrogates");
}

void check_text(std::string_view place, PyObject* s) {
  if (const std::optional<size_t> at = lone_surrogate_index(s)) refuse_at(place, PyUnicode_READ_CHAR(s, *at), *at);
}

// A text array's elements, code points of a fixed width: surrogates are
// looked for in the buffer itself.
void check_text_array(std::string_view place, PyArrayObject* a) {
  // NumPy stores each code point in 4 bytes, so an item size of 20 means texts of up to 5
  // characters.
  const npy_intp width = PyArray_ITEMSIZE(a) / 4;
  // The C-order copy packs a strided or transposed array, which makes `i * width + k` a valid
  // offset. The index reported is the flat one: element [1][0] of a 2 by 3 array is named as [3].
  Ref flat = Ref::steal(check(PyArray_NewCopy(a, NPY_CORDER)));
  const auto* data = static_cast<const uint32_t*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(flat.get())));
  const npy_intp n = PyArray_SIZE(a);
  for (npy_intp i = 0; i < n; ++i)
    for (npy_intp k = 0; k < width; ++k)
      if (is_surrogate(data[i * width + k])) refuse_at(std::string(place) + "[" + std::to_string(i) + "]", data[i * width + k], static_cast<size_t>(k));
}

constexpr int kDeepest = 32;  // deeper nests (or a list inside itself) are left to the readers

void walk(const std::string& place, PyObject* o, int depth) {
  if (PyUnicode_Check(o)) {
    check_text(place, o);
    return;
  }
  if (depth >= kDeepest) return;
  auto item_place = [&](Py_ssize_t i) { return place + "[" + std::to_string(i) + "]"; };
  if (PyList_Check(o)) {
    // Items are read one at a time: nothing run here can change the list.
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(o); ++i) {
      PyObject* item = PyList_GET_ITEM(o, i);
      if (PyUnicode_Check(item)) {
        // Tested first so that the place text is built only for an item about to be refused.
        if (lone_surrogate_index(item)) check_text(item_place(i), item);
      } else if (PyList_Check(item) || PyTuple_Check(item) || PyDict_Check(item) || is_ndarray_quiet(item)) {
        walk(item_place(i), item, depth + 1);
      }
    }
  } else if (PyTuple_Check(o)) {
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(o); ++i) walk(item_place(i), PyTuple_GET_ITEM(o, i), depth + 1);
  } else if (PyDict_Check(o)) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(o, &pos, &key, &value)) {
      if (PyUnicode_Check(key)) {
        // The key must pass before it is put into the place below, because PyUnicode_AsUTF8
        // returns null for a key with a lone surrogate.
        check_text(place + " (a key)", key);
        walk(place + "['" + std::string(PyUnicode_AsUTF8(key)) + "']", value, depth + 1);
      } else {
        walk(place, value, depth + 1);
      }
    }
  } else if (is_ndarray_quiet(o)) {
    auto* a = reinterpret_cast<PyArrayObject*>(o);
    if (PyArray_TYPE(a) == NPY_UNICODE) {
      check_text_array(place, a);
    } else if (PyArray_TYPE(a) == NPY_OBJECT) {
      Ref list = Ref::steal(check(PyArray_ToList(a)));
      // The depth stays the same because the list stands in for the array itself.
      walk(place, list.get(), depth);
    }
  }
}

}  // namespace

std::optional<size_t> lone_surrogate_index(PyObject* s) {
  // One-byte strings hold code points up to U+00FF, so they need no conversion to be cleared of
  // surrogates.
  if (PyUnicode_KIND(s) == PyUnicode_1BYTE_KIND || PyUnicode_AsUTF8AndSize(s, nullptr) != nullptr) return std::nullopt;
  // Other failures, such as running out of memory, stay set and are passed on.
  if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) throw ErrorAlreadySet{};
  PyErr_Clear();
  const Py_ssize_t n = PyUnicode_GET_LENGTH(s);
  for (Py_ssize_t i = 0; i < n; ++i)
    if (is_surrogate(PyUnicode_READ_CHAR(s, i))) return static_cast<size_t>(i);
  return std::nullopt;
}

void refuse_lone_surrogates(std::string_view place, PyObject* o) {
  if (o != nullptr) walk(std::string(place), o, 0);
}

}  // namespace zq::py
