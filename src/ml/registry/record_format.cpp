#include "ml/registry/record_format.hpp"

#include "core/text/json/reader.hpp"
#include "core/text/json/writer.hpp"
#include "ml/cache/json_rules.hpp"

#include <span>

namespace zq::ml::registry {

namespace {

using json::Reader;
using json::Type;
namespace jr = cache::json_rules;

constexpr std::string_view kRecordKeys[] = {"name", "version", "kind", "created_ms", "metrics", "params", "payload", "tags"};

[[noreturn]] void refuse() { throw json::Error("not a registry index"); }

template <class V, class F>
std::unordered_map<std::string, V> read_map(Reader& r, F&& value) {
  if (r.peek() != Type::Object) refuse();
  std::unordered_map<std::string, V> out;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    std::string k(key);
    out.insert_or_assign(std::move(k), value(r));  // a repeated key: the later value wins
  }
  return out;
}

void read_record_field(size_t idx, Reader& r, ModelRecord& m) {
  switch (idx) {
    case 0: m.name = jr::read_text(r); break;
    case 1: {
      const uint64_t v = jr::read_exact_u64(r);
      if (v > UINT32_MAX) refuse();
      m.version = static_cast<uint32_t>(v);
      break;
    }
    case 2: m.kind = jr::read_text(r); break;
    case 3: m.created_ms = jr::read_exact_u64(r); break;
    case 4: m.metrics = read_map<double>(r, jr::read_number); break;
    case 5: m.params = read_map<std::string>(r, jr::read_text); break;
    case 6: m.payload = jr::read_text(r); break;
    case 7: {
      if (r.peek() != Type::Array) refuse();
      r.begin_array();
      while (r.next_element()) m.tags.push_back(jr::read_text(r));
      break;
    }
  }
}

ModelRecord read_record(Reader& r) {
  ModelRecord m;
  const Type t = r.peek();
  if (t == Type::Object) {
    bool seen[8] = {};
    std::string scratch;
    std::string_view key;
    r.begin_object();
    while (r.next_member(key, scratch)) {
      size_t idx = 0;
      while (idx < 8 && kRecordKeys[idx] != key) ++idx;
      if (idx == 8) {
        r.skip_value();
        continue;
      }
      if (seen[idx]) refuse();
      seen[idx] = true;
      read_record_field(idx, r, m);
    }
    for (bool s : seen)
      if (!s) refuse();
    return m;
  }
  if (t == Type::Array) {
    size_t count = 0;
    r.begin_array();
    while (r.next_element()) {
      if (count == 8) refuse();
      read_record_field(count++, r, m);
    }
    if (count != 8) refuse();
    return m;
  }
  refuse();
}

std::unordered_map<std::string, std::vector<ModelRecord>> read_entries(Reader& r) {
  return read_map<std::vector<ModelRecord>>(r, [](Reader& rr) {
    if (rr.peek() != Type::Array) refuse();
    std::vector<ModelRecord> list;
    rr.begin_array();
    while (rr.next_element()) list.push_back(read_record(rr));
    return list;
  });
}

}  // namespace

std::string registry_index_to_json(const RegistryIndex& index) {
  std::string out = "{\"entries\":{";
  bool first_name = true;
  for (const auto& [name, list] : index.entries) {
    if (!first_name) out += ',';
    first_name = false;
    json::append_string(out, name);
    out += ":[";
    for (size_t i = 0; i < list.size(); ++i) {
      const ModelRecord& m = list[i];
      if (i) out += ',';
      out += "{\"name\":";
      json::append_string(out, m.name);
      out += ",\"version\":";
      json::append_uint(out, m.version);
      out += ",\"kind\":";
      json::append_string(out, m.kind);
      out += ",\"created_ms\":";
      json::append_uint(out, m.created_ms);
      out += ",\"metrics\":{";
      bool first = true;
      for (const auto& [k, v] : m.metrics) {
        if (!first) out += ',';
        first = false;
        json::append_string(out, k);
        out += ':';
        json::append_number(out, v);
      }
      out += "},\"params\":{";
      first = true;
      for (const auto& [k, v] : m.params) {
        if (!first) out += ',';
        first = false;
        json::append_string(out, k);
        out += ':';
        json::append_string(out, v);
      }
      out += "},\"payload\":";
      json::append_string(out, m.payload);
      out += ",\"tags\":[";
      for (size_t t = 0; t < m.tags.size(); ++t) {
        if (t) out += ',';
        json::append_string(out, m.tags[t]);
      }
      out += "]}";
    }
    out += ']';
  }
  out += "}}";
  return out;
}

std::optional<RegistryIndex> registry_index_from_json(std::string_view text) {
  try {
    Reader r(text);
    RegistryIndex index;
    const Type t = r.peek();
    if (t == Type::Object) {
      bool seen = false;
      std::string scratch;
      std::string_view key;
      r.begin_object();
      while (r.next_member(key, scratch)) {
        if (key != "entries") {
          r.skip_value();
          continue;
        }
        if (seen) refuse();
        seen = true;
        index.entries = read_entries(r);
      }
      if (!seen) refuse();
    } else if (t == Type::Array) {
      size_t count = 0;
      r.begin_array();
      while (r.next_element()) {
        if (count++ > 0) refuse();
        index.entries = read_entries(r);
      }
      if (count != 1) refuse();
    } else {
      refuse();
    }
    r.finish();
    return index;
  } catch (const json::Error&) {
    return std::nullopt;
  }
}

}  // namespace zq::ml::registry
