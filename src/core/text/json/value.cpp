/*
 * Builds a whole JSON document as a tree of Value nodes and writes such a tree back as compact
 * text. read_value and write both recurse through arrays and objects, so the depth of the tree
 * decides their stack use; when reading, the Reader's nesting limit bounds it. Duplicate keys
 * survive reading and are resolved only later: find takes the first, sorted writing the last.
 */
#include "core/text/json/value.hpp"

#include <algorithm>
#include <numeric>

namespace zq::json {

// Gives 0.0 for a value that is not a number, so check kind() when that must be told from a real
// zero. Integers beyond 2^53 may be rounded.
double Value::as_double() const {
  switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Float: return f_;
    default: return 0.0;
  }
}

// A linear scan. The pointer refers into this value's member list and is invalidated when that
// list grows or is destroyed.
const Value* Value::find(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

Value read_value(Reader& r) {
  switch (r.peek()) {
    case Type::Null:
      r.read_null();
      return Value::null();
    case Type::Bool:
      return Value::boolean(r.read_bool());
    case Type::Number: {
      const Number n = r.read_number();
      switch (n.kind) {
        case Number::Kind::UInt: return Value::uinteger(n.u);
        case Number::Kind::Int: return Value::integer(n.i);
        case Number::Kind::Float: return Value::number(n.f);
      }
      return Value::number(n.f);
    }
    case Type::String:
      return Value::string(r.read_string());
    case Type::Array: {
      std::vector<Value> items;
      r.begin_array();
      while (r.next_element()) items.push_back(read_value(r));
      return Value::array(std::move(items));
    }
    case Type::Object: {
      std::vector<Value::Member> members;
      std::string scratch;
      std::string_view key;
      r.begin_object();
      while (r.next_member(key, scratch)) {
        // The key may be a view into scratch and is valid only until the next read, so it must be
        // copied before read_value runs.
        std::string k(key);
        members.emplace_back(std::move(k), read_value(r));
      }
      return Value::object(std::move(members));
    }
  }
  return Value::null();
}

Value parse(std::string_view text, unsigned max_depth) {
  Reader r(text, max_depth);
  Value v = read_value(r);
  // Without this, text after the first value, as in "1 2", would be accepted unnoticed.
  r.finish();
  return v;
}

void write(std::string& out, const Value& v, KeyOrder order, Escape mode) {
  switch (v.kind()) {
    case Value::Kind::Null: out += "null"; return;
    case Value::Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Value::Kind::Int: append_int(out, v.as_int()); return;
    case Value::Kind::UInt: append_uint(out, v.as_uint()); return;
    case Value::Kind::Float: append_number(out, v.as_float()); return;
    case Value::Kind::String: append_string(out, v.as_string(), mode); return;
    case Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : v.items()) {
        if (!first) out += ',';
        first = false;
        write(out, item, order, mode);
      }
      out += ']';
      return;
    }
    case Value::Kind::Object: {
      const auto& members = v.members();
      // Indexes are sorted instead of members, which leaves the const value untouched and copies
      // no subtree.
      std::vector<size_t> idx(members.size());
      std::iota(idx.begin(), idx.end(), size_t{0});
      if (order == KeyOrder::Sorted)
        std::stable_sort(idx.begin(), idx.end(),
                         [&](size_t a, size_t b) { return members[a].first < members[b].first; });
      out += '{';
      bool first = true;
      for (size_t k = 0; k < idx.size(); ++k) {
        const auto& m = members[idx[k]];
        // The stable sort keeps equal keys in document order, so skipping a member whose successor
        // has the same key leaves the last one. {"b":1,"a":2,"b":3} is visited as a, b, b and
        // written as {"a":2,"b":3}. In document order duplicates are all written.
        if (order == KeyOrder::Sorted && k + 1 < idx.size() && members[idx[k + 1]].first == m.first) continue;
        // A flag and not k > 0, because the first members visited may have been skipped as
        // duplicates.
        if (!first) out += ',';
        first = false;
        append_string(out, m.first, mode);
        out += ':';
        write(out, m.second, order, mode);
      }
      out += '}';
      return;
    }
  }
}

std::string to_text(const Value& v, KeyOrder order, Escape mode) {
  std::string s;
  write(s, v, order, mode);
  return s;
}

}  // namespace zq::json
