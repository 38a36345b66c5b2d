/*
 * Turns the next JSON value into a C++ value of a requested form, or throws an Error whose text
 * says what was found and what was expected. Readers first peek at the type and hand a mismatch to
 * fail_type; integers then pass a range check shared by the signed or the unsigned forms. Lists
 * are built by handing an element reader to read_list, which nests for matrices and cubes, while
 * plain lists of doubles take the reader's number fast path. The only state is the Reader passed
 * along, so each element reader must consume exactly one value before the next is asked for.
 */
#include "core/text/json/typed.hpp"

#include <cmath>
#include <limits>

#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"

namespace zq::json {

std::string duplicate_field(std::string_view name) {
  std::string s = "duplicate field `";
  s += name;
  s += '`';
  return s;
}

std::string missing_field(std::string_view name) {
  std::string s = "missing field `";
  s += name;
  s += '`';
  return s;
}

std::string invalid_length(size_t length, std::string_view expected) {
  std::string s = "invalid length ";
  text::append_uint(s, length);
  s += ", expected ";
  s += expected;
  return s;
}

std::string describe_number(const Number& n) {
  std::string s;
  switch (n.kind) {
    case Number::Kind::UInt:
      s = "integer `";
      text::append_uint(s, n.u);
      break;
    case Number::Kind::Int:
      s = "integer `";
      text::append_int(s, n.i);
      break;
    case Number::Kind::Float:
      s = "floating point `";
      text::append_json_number(s, n.f);
      break;
  }
  s += '`';
  return s;
}

// Scalars are read so that their value can be quoted, and a malformed one therefore throws the
// reader's own syntax error instead of this message. An array or object is only named: the reader
// stays at its opening bracket.
void fail_type(Reader& r, std::string_view expected) {
  std::string what;
  switch (r.peek()) {
    case Type::Null:
      r.read_null();
      what = "null";
      break;
    case Type::Bool:
      what = r.read_bool() ? "boolean `true`" : "boolean `false`";
      break;
    case Type::Number:
      what = describe_number(r.read_number());
      break;
    case Type::String: {
      std::string scratch;
      what = "string ";
      append_string(what, r.read_string(scratch));
      break;
    }
    case Type::Array:
      what = "sequence";
      break;
    case Type::Object:
      what = "map";
      break;
  }
  std::string msg = "invalid type: ";
  msg += what;
  msg += ", expected ";
  msg += expected;
  throw Error(std::move(msg));
}

// A position already present is kept because it marks the syntax error itself. Otherwise the place
// is wherever the reader stands now, so call this before the reader moves on; after a refused
// scalar that is just past the scalar.
Error with_position(const Error& e, const Reader& r) {
  if (e.has_position()) return e;
  return Error(e.message(), r.position());
}

std::string read_text(Reader& r) {
  if (r.peek() != Type::String) fail_type(r, "a string");
  return r.read_string();
}

bool read_flag(Reader& r) {
  if (r.peek() != Type::Bool) fail_type(r, "a boolean");
  return r.read_bool();
}

double read_f64(Reader& r) {
  if (r.peek() != Type::Number) fail_type(r, "f64");
  return r.read_number().as_double();
}

namespace {

// For numbers of an acceptable kind but outside the range; a fractional number goes to
// fail_fraction and is reported as a wrong type.
[[noreturn]] void fail_value(const Number& n, const char* expected) {
  std::string msg = "invalid value: ";
  msg += describe_number(n);
  msg += ", expected ";
  msg += expected;
  throw Error(std::move(msg));
}

[[noreturn]] void fail_fraction(const Number& n, const char* expected) {
  std::string msg = "invalid type: ";
  msg += describe_number(n);
  msg += ", expected ";
  msg += expected;
  throw Error(std::move(msg));
}

// An integer literal, or a double with an integral value, within [lo, hi].
// Doubles are compared against bounds that are exact powers of two.
int64_t signed_in_range(Reader& r, int64_t lo, int64_t hi, const char* expected) {
  if (r.peek() != Type::Number) fail_type(r, expected);
  const Number n = r.read_number();
  switch (n.kind) {
    case Number::Kind::UInt:
      // Only the upper bound can fail here, since this kind is never negative; likewise the Int
      // case below needs only the lower one.
      if (n.u > static_cast<uint64_t>(hi)) fail_value(n, expected);
      return static_cast<int64_t>(n.u);
    case Number::Kind::Int:
      if (n.i < lo) fail_value(n, expected);
      return n.i;
    case Number::Kind::Float: {
      // Tested before the range, so 3000000000.5 read as i32 is reported as an invalid type, not
      // as an invalid value.
      if (std::floor(n.f) != n.f) fail_fraction(n, expected);
      // lo and hi+1 are -2^k and 2^k for every signed form we read.
      const double dlo = static_cast<double>(lo);
      // For i32 this accepts -2147483648.0 up to but excluding 2147483648.0. INT64_MAX itself has
      // no exact double and would round up to 2^63, so the limit is derived from lo and excluded.
      // A new caller must keep lo equal to -(hi + 1).
      const double dhi_excl = -dlo;
      // The check must precede the cast: converting a double that does not fit the integer type is
      // undefined behaviour. Written as a negated condition, it would also refuse NaN.
      if (!(n.f >= dlo && n.f < dhi_excl)) fail_value(n, expected);
      return static_cast<int64_t>(n.f);
    }
  }
  return 0;
}

uint64_t unsigned_in_range(Reader& r, uint64_t hi, const char* expected) {
  if (r.peek() != Type::Number) fail_type(r, expected);
  const Number n = r.read_number();
  switch (n.kind) {
    case Number::Kind::UInt:
      if (n.u > hi) fail_value(n, expected);
      return n.u;
    case Number::Kind::Int:
      // Negative integers fit no unsigned form. fail_value does not return, so control never falls
      // into the next case.
      fail_value(n, expected);
    case Number::Kind::Float: {
      if (std::floor(n.f) != n.f) fail_fraction(n, expected);
      // hi+1 is 2^k: exact as a double (2^64 for u64).
      const double dhi_excl = static_cast<double>(hi / 2 + 1) * 2.0;
      if (!(n.f >= 0.0 && n.f < dhi_excl)) fail_value(n, expected);
      return static_cast<uint64_t>(n.f);
    }
  }
  return 0;
}

}  // namespace

int64_t read_i64(Reader& r) { return signed_in_range(r, INT64_MIN, INT64_MAX, "i64"); }
// The narrowing cast loses nothing, because the range check has already limited the value to the
// target type.
int32_t read_i32(Reader& r) { return static_cast<int32_t>(signed_in_range(r, INT32_MIN, INT32_MAX, "i32")); }
uint32_t read_u32(Reader& r) { return static_cast<uint32_t>(unsigned_in_range(r, UINT32_MAX, "u32")); }
uint8_t read_u8(Reader& r) { return static_cast<uint8_t>(unsigned_in_range(r, 255, "u8")); }
uint64_t read_u64(Reader& r) { return unsigned_in_range(r, UINT64_MAX, "u64"); }

namespace {
// Integer literals only: a number written with a fraction or an exponent is
// refused whatever its value.
void require_literal(Reader& r, const char* expected) {
  if (r.peek() != Type::Number) fail_type(r, expected);
  // The number is read once to learn how it was written, then the reader goes back so that the
  // caller's range reader sees it again from the start. On a refusal there is no rewind, and the
  // reader stays after the number.
  const Reader::Mark m = r.mark();
  const Number n = r.read_number();
  if (!n.is_integer()) fail_fraction(n, expected);
  r.rewind(m);
}
}  // namespace

int32_t read_exact_i32(Reader& r) {
  require_literal(r, "i32");
  return read_i32(r);
}
uint64_t read_exact_u64(Reader& r) {
  require_literal(r, "u64");
  return read_u64(r);
}

namespace {
template <class T, class F>
std::vector<T> read_list(Reader& r, F&& element) {
  // Checked before begin_array so that another kind of value gives the shared type message, not a
  // syntax error about a missing bracket.
  if (r.peek() != Type::Array) fail_type(r, "a sequence");
  std::vector<T> out;
  r.begin_array();
  while (r.next_element()) out.push_back(element(r));
  return out;
}
}  // namespace

std::vector<double> read_f64_list(Reader& r) {
  if (r.peek() != Type::Array) fail_type(r, "a sequence");
  std::vector<double> out;
  // On false the reader stands just before the element that is not a number, which is what
  // fail_type needs to describe it.
  if (!r.read_number_array([&](double v) { out.push_back(v); })) fail_type(r, "f64");
  return out;
}

std::vector<double> read_f64_list_nulls_as_nan(Reader& r, std::optional<size_t>& first_null) {
  if (r.peek() != Type::Array) fail_type(r, "a sequence");
  std::vector<double> out;
  // The elements before the stop are already in out and are kept; only the rest goes through the
  // slower loop.
  if (r.read_number_array([&](double v) { out.push_back(v); })) return out;
  // Stopped just before an element that is not a number: on one by one.
  do {
    // The fast path has already called next_element for this element, so the loop handles a value
    // first and asks for the next one afterwards. For [1,null,3] it starts with out holding 1,
    // records index 1, adds NaN, then reads 3. Anything else that is not a number fails in
    // read_f64.
    if (r.peek_null()) {
      r.read_null();
      if (!first_null) first_null = out.size();
      out.push_back(std::numeric_limits<double>::quiet_NaN());
    } else {
      out.push_back(read_f64(r));
    }
  } while (r.next_element());
  return out;
}

std::vector<std::vector<double>> read_f64_matrix_nulls_as_nan(Reader& r,
                                                             std::optional<std::pair<size_t, size_t>>& first_null) {
  if (r.peek() != Type::Array) fail_type(r, "a sequence");
  std::vector<std::vector<double>> out;
  r.begin_array();
  while (r.next_element()) {
    // A fresh place for each row, since the row reader leaves one that is already set alone. For
    // [[1],[2,null]] the second row reports 1, and the result is row 1, index 1.
    std::optional<size_t> at;
    out.push_back(read_f64_list_nulls_as_nan(r, at));
    if (at && !first_null) first_null.emplace(out.size() - 1, *at);
  }
  return out;
}

std::vector<std::string> read_text_list(Reader& r) {
  if (r.peek() != Type::Array) fail_type(r, "a sequence");
  std::vector<std::string> out;
  // Growing a long list of texts moves every text each time: size it first.
  out.reserve(r.array_length_hint());
  std::string scratch;  // only texts with escapes are decoded here
  r.begin_array();
  while (r.next_element()) {
    if (r.peek() != Type::String) fail_type(r, "a string");
    // The view may point into scratch, which the next read can overwrite, so the text is copied
    // into the list at once.
    out.emplace_back(r.read_string(scratch));
  }
  return out;
}

std::vector<std::optional<std::string>> read_opt_text_list(Reader& r) {
  // Null becomes an empty optional and keeps its slot, so it stays distinct from an empty string
  // and later indexes do not shift.
  return read_list<std::optional<std::string>>(r, [](Reader& rr) -> std::optional<std::string> {
    if (rr.peek_null()) {
      rr.read_null();
      return std::nullopt;
    }
    return read_text(rr);
  });
}

std::vector<int32_t> read_i32_list(Reader& r) { return read_list<int32_t>(r, read_i32); }
std::vector<int32_t> read_exact_i32_list(Reader& r) { return read_list<int32_t>(r, read_exact_i32); }
std::vector<uint32_t> read_u32_list(Reader& r) { return read_list<uint32_t>(r, read_u32); }
std::vector<std::vector<double>> read_f64_matrix(Reader& r) { return read_list<std::vector<double>>(r, read_f64_list); }
std::vector<std::vector<std::vector<double>>> read_f64_cube(Reader& r) {
  // Each level checks for its own array, and the innermost rows still use the number fast path.
  return read_list<std::vector<std::vector<double>>>(r, read_f64_matrix);
}
std::vector<std::vector<std::vector<std::string>>> read_text_cube(Reader& r) {
  return read_list<std::vector<std::vector<std::string>>>(r, [](Reader& rr) {
    return read_list<std::vector<std::string>>(rr, read_text_list);
  });
}

}  // namespace zq::json
