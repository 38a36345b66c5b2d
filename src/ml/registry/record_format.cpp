/*
 * Turns a registry index into compact JSON and back. Reading goes from the index to each model's
 * list, then to each record and its members, and each level adds its place to the error context,
 * so a refusal can name a spot such as entries["a"][2]. The low-level readers throw json::Error,
 * which is reworded on the way out so that callers see IndexFormatError. An index is returned only
 * after the whole text has been read, so a failure yields no partial result.
 */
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

// A member's position here is the idx used by kExpected and by the switch in read_record_field, so
// the three must change together: 1 is "version", an integer up to 4294967295, stored by case 1.
constexpr std::string_view kRecordKeys[] = {"name", "version", "kind", "created_ms", "metrics", "params", "payload", "tags"};

// What a field holds when it is not what it must be.
constexpr const char* kExpected[] = {
    "a string",  "an integer from 0 to 4294967295", "a string",       "an integer from 0 to 18446744073709551615",
    "an object of numbers", "an object of strings", "a string", "an array of strings"};

[[noreturn]] void refuse(std::string why) { throw IndexFormatError(std::move(why)); }

void write_text(std::string& out, const std::string& s) { json::append_string(out, s); }

// Escapes the name as JSON, so a quote or line break in a model name cannot garble the message it
// is put in.
std::string quoted(std::string_view s) {
  std::string out;
  json::append_string(out, std::string(s));
  return out;
}

std::string where(const Reader& r, size_t offset) {
  const json::Position p = r.position_at(offset);
  return " (line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ")";
}

// The text of the value that starts at `m`, shortened, for a message.
std::string value_text(Reader& r, Reader::Mark m) {
  // This moves the reader, so the function suits only callers that are about to throw.
  r.rewind(m);
  std::string_view text = r.text();
  size_t begin = m.pos;
  // The mark may lie before whitespace, which is not part of the value to show.
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\n' || text[begin] == '\t' || text[begin] == '\r'))
    ++begin;
  size_t end = begin;
  try {
    r.skip_value();
    end = r.offset();
  } catch (const json::Error&) {
    // A value that cannot be skipped has no known end, so one byte of it is shown, or nothing at
    // the end of the text.
    end = std::min(text.size(), begin + 1);
  }
  // At most 40 bytes are quoted: a 50-byte value shows its first 40 and then "...".
  std::string v(text.substr(begin, std::min<size_t>(end - begin, 40)));
  if (end - begin > 40) v += "...";
  return v;
}

// Reads one field, turning a failure into the message that names the member,
// what it must hold, what it holds and where.
template <class Read>
void read_member(Reader& r, std::string_view context, size_t idx, Read&& read) {
  // Taken before the read, because a failed read leaves the reader somewhere inside the value.
  const Reader::Mark m = r.mark();
  try {
    read();
  } catch (const IndexFormatError&) {
    throw;
  } catch (const json::Error& e) {
    // An error with a position is malformed JSON and is passed on in its own words; one without is
    // a well-formed value of the wrong type or range, described through kExpected.
    if (e.has_position())
      refuse(std::string(context) + ", member \"" + std::string(kRecordKeys[idx]) + "\": syntax error: " + e.text());
    const std::string found = value_text(r, m);
    size_t at = m.pos;
    while (at < r.text().size() && (r.text()[at] == ' ' || r.text()[at] == '\n' || r.text()[at] == '\t' || r.text()[at] == '\r'))
      ++at;
    refuse(std::string(context) + ", member \"" + std::string(kRecordKeys[idx]) + "\": expected " + kExpected[idx] +
           ", found " + found + where(r, at));
  }
}

template <class V, class F>
std::unordered_map<std::string, V> read_map(Reader& r, F&& value) {
  if (r.peek() != Type::Object) throw json::Error("expected an object");
  std::unordered_map<std::string, V> out;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    // Copied because key is only a view, and reading the value moves the reader on.
    std::string k(key);
    out.insert_or_assign(std::move(k), value(r));  // a repeated key: the later value wins
  }
  return out;
}

void read_record_field(size_t idx, Reader& r, ModelRecord& m) {
  switch (idx) {
    case 0: m.name = jr::read_text(r); break;
    case 1: {
      // Read at 64 bits and then checked, since narrowing first would turn 4294967296 into version
      // 0. The error thrown carries no position, so read_member words it as a wrong value.
      const uint64_t v = jr::read_exact_u64(r);
      if (v > UINT32_MAX) throw json::Error("version too large");
      m.version = static_cast<uint32_t>(v);
      break;
    }
    case 2: m.kind = jr::read_text(r); break;
    case 3: m.created_ms = jr::read_exact_u64(r); break;
    case 4: m.metrics = read_map<double>(r, jr::read_number); break;
    case 5: m.params = read_map<std::string>(r, jr::read_text); break;
    case 6: m.payload = jr::read_text(r); break;
    case 7: {
      // Checked before the array is opened, so another type is reported as a wrong value for the
      // member.
      if (r.peek() != Type::Array) throw json::Error("expected an array");
      r.begin_array();
      while (r.next_element()) m.tags.push_back(jr::read_text(r));
      break;
    }
  }
}

ModelRecord read_record(Reader& r, const std::string& context) {
  ModelRecord m;
  try {
    jr::read_fields(
        r, kRecordKeys, std::size(kRecordKeys),
        [&](size_t idx, Reader& rr) { read_member(rr, context, idx, [&] { read_record_field(idx, rr, m); }); },
        [&](std::string why) { refuse(context + ": " + why); });
  } catch (const IndexFormatError&) {
    throw;
  } catch (const json::Error& e) {
    // Between the members: a trailing comma, a missing colon, ...
    refuse(context + ": syntax error: " + e.text());
  }
  return m;
}

std::unordered_map<std::string, std::vector<ModelRecord>> read_entries(Reader& r) {
  if (r.peek() != Type::Object) refuse("member \"entries\" must be an object of model names" + where(r, r.offset()));
  std::unordered_map<std::string, std::vector<ModelRecord>> out;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    const std::string name(key);
    // The index added after this is the list's size before the push, so the third record of "a" is
    // entries["a"][2].
    const std::string list_context = "entries[" + quoted(name) + "]";
    if (r.peek() != Type::Array) refuse(list_context + " must be an array of records" + where(r, r.offset()));
    std::vector<ModelRecord> list;
    r.begin_array();
    while (r.next_element()) list.push_back(read_record(r, list_context + "[" + std::to_string(list.size()) + "]"));
    out.insert_or_assign(name, std::move(list));  // a name given twice: the later list wins
  }
  return out;
}

// Names and commas are written out by hand here. Since the reader requires every key in
// kRecordKeys, a member added there must be written here too, or saved files would be refused on
// the next load.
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

RegistryIndex registry_index_read(std::string_view text) {
  // Tested ahead of the parser to give a plain reason instead of a syntax error at the first byte.
  if (text.starts_with("\xEF\xBB\xBF"))
    refuse("the file begins with a UTF-8 byte-order mark, which JSON does not allow (line 1, column 1)");
  try {
    Reader r(text);
    RegistryIndex index;
    constexpr std::string_view kIndexKeys[] = {"entries"};
    jr::read_fields(r, kIndexKeys, 1, [&](size_t, Reader& rr) { index.entries = read_entries(rr); },
                    [](std::string why) { refuse("the index " + why); });
    // Comes after the index value is complete, to check what follows it in the text.
    r.finish();
    return index;
  } catch (const IndexFormatError&) {
    throw;
  } catch (const json::Error& e) {
    refuse("syntax error: " + e.text());
  }
}

// Drops the explanation and keeps only the outcome; exceptions other than IndexFormatError, such
// as running out of memory, still reach the caller.
std::optional<RegistryIndex> registry_index_from_json(std::string_view text) {
  try {
    return registry_index_read(text);
  } catch (const IndexFormatError&) {
    return std::nullopt;
  }
}

}  // namespace zq::ml::registry
