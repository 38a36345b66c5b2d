// A small JSON document value, for the few places that keep a value whole
// (members held back for later, values parsed from another library's text).
// Large arrays are better read straight into typed fields (reader.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/json/reader.hpp"
#include "core/text/json/writer.hpp"

namespace zq::json {

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };
  using Member = std::pair<std::string, Value>;

  Value() = default;
  static Value null() { return Value(); }
  static Value boolean(bool b) { Value v; v.kind_ = Kind::Bool; v.b_ = b; return v; }
  static Value integer(int64_t i) { Value v; v.kind_ = Kind::Int; v.i_ = i; return v; }
  static Value uinteger(uint64_t u) { Value v; v.kind_ = Kind::UInt; v.u_ = u; return v; }
  static Value number(double f) { Value v; v.kind_ = Kind::Float; v.f_ = f; return v; }
  static Value string(std::string s) { Value v; v.kind_ = Kind::String; v.s_ = std::move(s); return v; }
  static Value array(std::vector<Value> items = {}) { Value v; v.kind_ = Kind::Array; v.items_ = std::move(items); return v; }
  static Value object(std::vector<Member> members = {}) { Value v; v.kind_ = Kind::Object; v.members_ = std::move(members); return v; }

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool as_bool() const { return b_; }
  int64_t as_int() const { return i_; }
  uint64_t as_uint() const { return u_; }
  double as_float() const { return f_; }
  // Any number as a double.
  double as_double() const;
  const std::string& as_string() const { return s_; }
  const std::vector<Value>& items() const { return items_; }
  std::vector<Value>& items() { return items_; }
  // Members in document order (duplicates kept as read).
  const std::vector<Member>& members() const { return members_; }
  std::vector<Member>& members() { return members_; }
  // First member named `key`, or null when there is none.
  const Value* find(std::string_view key) const;

 private:
  Kind kind_ = Kind::Null;
  bool b_ = false;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double f_ = 0;
  std::string s_;
  std::vector<Value> items_;
  std::vector<Member> members_;
};

// Reads the next value whole (members in document order, duplicates kept).
Value read_value(Reader& r);
// Reads a whole text holding one value; throws json::Error.
Value parse(std::string_view text, unsigned max_depth = Reader::kDefaultMaxDepth);

enum class KeyOrder : uint8_t { Document, Sorted };
// Writes compactly. With KeyOrder::Sorted the members of every object are
// written in ascending byte order of their keys, the last of equal keys
// winning.
void write(std::string& out, const Value& v, KeyOrder order = KeyOrder::Document, Escape mode = Escape::Standard);
std::string to_text(const Value& v, KeyOrder order = KeyOrder::Document, Escape mode = Escape::Standard);

}  // namespace zq::json
