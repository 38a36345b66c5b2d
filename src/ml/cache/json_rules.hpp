// Steps shared by the task and registry record readers and writers, on top
// of the strict pull reader: exact unsigned integers, numbers as doubles, a
// 32-bit float written in its own shortest form, records read in object or
// array form, and arrays and objects written element by element.
#pragma once
#include "core/text/json/reader.hpp"
#include "core/text/json/writer.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zq::ml::cache::json_rules {

// A JSON integer from 0 to 2^64-1; a fraction, an exponent, a sign or any
// other type is refused.
uint64_t read_exact_u64(json::Reader& r);
// Any JSON number as a double (integers converted).
double read_number(json::Reader& r);
// A string.
std::string read_text(json::Reader& r);
// An array of numbers; null elements read as NaN (they stand for the values
// JSON cannot hold).
std::vector<double> read_float_list(json::Reader& r);

// A double rounded to the nearest 32-bit float, magnitudes beyond its range
// becoming infinities.
float to_f32(double v);
// The shortest digits that read back as the same 32-bit float, in the JSON
// number form (0.33333334, 0.5, 1.0).
void append_f32(std::string& out, float v);

// Calls `refuse(why)` when it takes the reason, else `refuse()`.
template <class Refuse>
[[noreturn]] void refuse_because(Refuse& refuse, std::string why) {
  if constexpr (std::is_invocable_v<Refuse&, std::string>) refuse(std::move(why));
  else refuse();
  throw json::Error(why);  // a refuse that returned
}

// A record written either as an object (members by name: unknown ones
// skipped, none twice) or as an array (fields by position, no more than there
// are keys); the first `required` fields must be there. `field(i, r)` reads
// field i; anything else calls `refuse`, which throws; a `refuse` that takes
// a std::string is told what was wrong ("member \"tags\" is missing").
template <class Field, class Refuse>
void read_fields(json::Reader& r, std::span<const std::string_view> keys, size_t required, Field&& field,
                 Refuse&& refuse) {
  constexpr size_t kMaxFields = 16;
  if (keys.size() > kMaxFields) refuse_because(refuse, "too many fields");
  const json::Type t = r.peek();
  if (t == json::Type::Object) {
    std::array<bool, kMaxFields> seen{};
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      size_t idx = 0;
      while (idx < keys.size() && keys[idx] != key) ++idx;
      if (idx == keys.size()) {
        r.skip_value();
        continue;
      }
      if (seen[idx]) refuse_because(refuse, "member \"" + std::string(keys[idx]) + "\" is given twice");
      seen[idx] = true;
      field(idx, r);
    }
    for (size_t i = 0; i < required; ++i)
      if (!seen[i]) refuse_because(refuse, "member \"" + std::string(keys[i]) + "\" is missing");
  } else if (t == json::Type::Array) {
    size_t count = 0;
    r.begin_array();
    while (r.next_element()) {
      if (count == keys.size())
        refuse_because(refuse, "the array form holds more than " + std::to_string(keys.size()) + " fields");
      field(count++, r);
    }
    if (count < required)
      refuse_because(refuse, "the array form holds " + std::to_string(count) + " fields, not " +
                                 std::to_string(required) + " (member \"" + std::string(keys[count]) +
                                 "\" is missing)");
  } else {
    refuse_because(refuse, "it is not an object");
  }
}

// [e,...] with each element written by `write(out, element)`.
template <class Range, class Write>
void append_array(std::string& out, const Range& items, Write&& write) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ',';
    first = false;
    write(out, item);
  }
  out += ']';
}

// {"k":v,...} in the map's own order, each value written by `write(out, v)`.
template <class Map, class Write>
void append_members(std::string& out, const Map& members, Write&& write) {
  out += '{';
  bool first = true;
  for (const auto& [key, value] : members) {
    if (!first) out += ',';
    first = false;
    json::append_string(out, key);
    out += ':';
    write(out, value);
  }
  out += '}';
}

}  // namespace zq::ml::cache::json_rules
