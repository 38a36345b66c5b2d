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

void write_text(std::string& out, const std::string& s) { json::append_string(out, s); }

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
  jr::read_fields(r, kRecordKeys, std::size(kRecordKeys),
                  [&](size_t idx, Reader& rr) { read_record_field(idx, rr, m); }, refuse);
  return m;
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

void write_record(std::string& out, const ModelRecord& m) {
  out += "{\"name\":";
  json::append_string(out, m.name);
  out += ",\"version\":";
  json::append_uint(out, m.version);
  out += ",\"kind\":";
  json::append_string(out, m.kind);
  out += ",\"created_ms\":";
  json::append_uint(out, m.created_ms);
  out += ",\"metrics\":";
  jr::append_members(out, m.metrics, [](std::string& o, double v) { json::append_number(o, v); });
  out += ",\"params\":";
  jr::append_members(out, m.params, write_text);
  out += ",\"payload\":";
  json::append_string(out, m.payload);
  out += ",\"tags\":";
  jr::append_array(out, m.tags, write_text);
  out += '}';
}

}  // namespace

std::string registry_index_to_json(const RegistryIndex& index) {
  std::string out = "{\"entries\":";
  jr::append_members(out, index.entries, [](std::string& o, const std::vector<ModelRecord>& list) {
    jr::append_array(o, list, write_record);
  });
  out += '}';
  return out;
}

std::optional<RegistryIndex> registry_index_from_json(std::string_view text) {
  try {
    Reader r(text);
    RegistryIndex index;
    constexpr std::string_view kIndexKeys[] = {"entries"};
    jr::read_fields(r, kIndexKeys, 1, [&](size_t, Reader& rr) { index.entries = read_entries(rr); }, refuse);
    r.finish();
    return index;
  } catch (const json::Error&) {
    return std::nullopt;
  }
}

}  // namespace zq::ml::registry
