// Conversions of single Python values to native ones. Each throws
// ErrorAlreadySet with the interpreter's (or our) error set; `Call` renames
// a TypeError under the parameter's name.
#pragma once
#include "bindings/python/errors.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/python.hpp"
#include "bindings/python/ref.hpp"
#include "core/sys/memory_budget.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {
class PageText;
}

namespace zq::py {

// A str (or subclass) read in place as UTF-8; valid while `o` lives.
std::string_view to_text(PyObject* o);
// The same, copied.
inline std::string to_owned_text(PyObject* o) { return std::string(to_text(o)); }
double to_f64(PyObject* o);
int64_t to_i64(PyObject* o);
int32_t to_i32(PyObject* o);
uint64_t to_u64(PyObject* o);
uint32_t to_u32(PyObject* o);
uint8_t to_u8(PyObject* o);
// True/False or a NumPy boolean scalar; 0 and 1 are refused.
bool to_flag(PyObject* o);
// A sequence of items (not a str) read item by item.
std::vector<double> to_f64_sequence(PyObject* o);
std::vector<int32_t> to_i32_sequence(PyObject* o);
// The str refusal and the sequence check of the sequence conversions.
void check_item_sequence(PyObject* o);
// Reserves `count` items once memory is known to hold them.
template <class T>
void reserve_items(std::vector<T>& v, std::size_t count) {
  require_memory(count, sizeof(T));
  v.reserve(count);
}
// The shared sequence reader: after the checks above, every item held while
// it is converted (`convert(PyObject*) -> T`), room checked against memory
// before it is reserved.
template <class T, class Convert>
std::vector<T> convert_items(PyObject* o, Convert&& convert) {
  check_item_sequence(o);
  const HeldItems items(o);
  std::vector<T> out;
  reserve_items(out, items.count());
  for (PyObject* item : items) out.push_back(convert(item));
  return out;
}
// A dict or subclass.
PyObject* to_dict(PyObject* o);
// A tuple or subclass.
PyObject* to_tuple(PyObject* o);

// Whether `o` is a NumPy boolean scalar (numpy.bool in NumPy 2, bool_ before).
bool is_numpy_bool(PyObject* o);

// The number conversions of a parameter that takes a number: Python counts
// True as 1, but a flag given for a count or a rate is a mistake, refused
// with the TypeError the conversion gives any other non-number.
double to_f64_not_bool(PyObject* o);
uint64_t to_u64_not_bool(PyObject* o);

// New Python values; a failure to make one is an internal failure.
PyObject* new_text(std::string_view s);
// A compact ASCII str of the page, its pieces copied over the pool; nothing
// when the page is not ASCII.
std::optional<Ref> new_ascii_text(const html::PageText& page);
PyObject* new_float(double v);
PyObject* new_int(int64_t v);
PyObject* new_uint(uint64_t v);
PyObject* new_bool(bool v);
PyObject* none();

}  // namespace zq::py
