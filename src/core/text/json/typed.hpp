// Typed reading on top of the pull reader: one value of a given form, with
// the messages every record reader of the library shares.
//
// Forms: text = a string; flag = true/false; f64 = any number; integer
// forms (i32, u32, u8, u64, i64) = an integer within range, or a number
// with an integral value within range (900.0 and 9e2 read as 900); lists =
// arrays whose every element has the element's form (null refused except in
// the optional-text list). An empty array is a present, empty list.
//
// Errors of meaning are thrown as json::Error without a position:
//   "invalid type: floating point `2.5`, expected i32"
//   "invalid value: integer `-1`, expected u32"
//   "duplicate field `x`", "missing field `kind`",
//   "invalid length 12, expected struct Annotation with 13 elements".
// Use with_position() to add " at line L column C" where a reader wants it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/json/reader.hpp"

namespace zq::json {

// Message texts.
std::string duplicate_field(std::string_view name);
std::string missing_field(std::string_view name);
std::string invalid_length(size_t length, std::string_view expected);
// Reads the next value (consuming it) and throws
// "invalid type: <what it is>, expected <expected>".
[[noreturn]] void fail_type(Reader& r, std::string_view expected);
// The value's description as in the invalid-type message: null, boolean
// `true`, integer `5`, floating point `2.5`, string "a", sequence, map.
std::string describe_number(const Number& n);

// The same error with the reader's current position, when it has none.
Error with_position(const Error& e, const Reader& r);

// Single values (null refused: it is a value of another form).
std::string read_text(Reader& r);
bool read_flag(Reader& r);
double read_f64(Reader& r);
int64_t read_i64(Reader& r);
int32_t read_i32(Reader& r);
uint32_t read_u32(Reader& r);
uint8_t read_u8(Reader& r);
uint64_t read_u64(Reader& r);
// The same forms taking integer literals only (2.0 and 2e0 refused).
int32_t read_exact_i32(Reader& r);
uint64_t read_exact_u64(Reader& r);

// Lists.
std::vector<double> read_f64_list(Reader& r);
std::vector<std::string> read_text_list(Reader& r);
std::vector<std::optional<std::string>> read_opt_text_list(Reader& r);
std::vector<int32_t> read_i32_list(Reader& r);
std::vector<int32_t> read_exact_i32_list(Reader& r);
std::vector<uint32_t> read_u32_list(Reader& r);
std::vector<std::vector<double>> read_f64_matrix(Reader& r);
// Numbers in which null stands for a missing number, read as NaN. The place
// of the first null goes to `first_null` (element index; row and index for
// the rows) unless one is already there.
std::vector<double> read_f64_list_nulls_as_nan(Reader& r, std::optional<size_t>& first_null);
std::vector<std::vector<double>> read_f64_matrix_nulls_as_nan(Reader& r,
                                                             std::optional<std::pair<size_t, size_t>>& first_null);
std::vector<std::vector<std::vector<double>>> read_f64_cube(Reader& r);
std::vector<std::vector<std::vector<std::string>>> read_text_cube(Reader& r);

// An optional field: null leaves it absent; anything else is read by `fn`.
template <class T, class F>
void read_optional(Reader& r, std::optional<T>& field, F&& fn) {
  if (r.peek_null()) {
    r.read_null();
    field.reset();
    return;
  }
  field = fn(r);
}

// A record read from an object (members by key) or from an array (the
// fields in record order). `read_field(index, reader)` reads one member's
// value (null included). Keys outside `keys` are skipped with their value;
// a key given twice fails as a duplicate (also after null); an array
// shorter than the record fails with "invalid length N, expected
// <type_name> with K elements", a longer one with "invalid length N,
// expected K elements in sequence"; any other value fails as an invalid
// type expecting `type_name`; a missing `required` key fails with
// "missing field `...`".
struct RecordSpec {
  std::string_view type_name;          // "struct Annotation"
  std::span<const std::string_view> keys;
  int required = -1;                   // index of the one required field, or -1
  bool all_required = false;           // every field required: the first missing one is named
};

template <class F>
void read_record(Reader& r, const RecordSpec& spec, F&& read_field);

// Index of `key` in `keys`, or keys.size().
inline size_t key_index(std::span<const std::string_view> keys, std::string_view key) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return i;
  return keys.size();
}

template <class F>
void read_record(Reader& r, const RecordSpec& spec, F&& read_field) {
  const size_t n = spec.keys.size();
  const Type t = r.peek();
  if (t == Type::Object) {
    std::vector<bool> seen(n, false);
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      const size_t idx = key_index(spec.keys, key);
      if (idx == n) {
        r.skip_value();
        continue;
      }
      if (seen[idx]) throw Error(duplicate_field(spec.keys[idx]));
      seen[idx] = true;
      read_field(idx, r);
    }
    if (spec.required >= 0 && !seen[static_cast<size_t>(spec.required)])
      throw Error(missing_field(spec.keys[static_cast<size_t>(spec.required)]));
    if (spec.all_required)
      for (size_t i = 0; i < n; ++i)
        if (!seen[i]) throw Error(missing_field(spec.keys[i]));
    return;
  }
  if (t == Type::Array) {
    size_t count = 0;
    r.begin_array();
    while (r.next_element()) {
      if (count < n) read_field(count, r);
      else r.skip_value();
      ++count;
    }
    if (count < n) {
      std::string expected(spec.type_name);
      expected += " with ";
      expected += std::to_string(n);
      expected += " elements";
      throw Error(invalid_length(count, expected));
    }
    if (count > n) throw Error(invalid_length(count, std::to_string(n) + " elements in sequence"));
    return;
  }
  fail_type(r, spec.type_name);
}

}  // namespace zq::json
