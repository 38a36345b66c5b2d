/*
 * Converts a ChartState to JSON text and back. Reading matches each member name to a position in
 * the key table, and that position selects the field to fill; a JSON error at any point drops the
 * whole state instead of returning part of it. Writing appends the fields to one string in a fixed
 * order, with hover keys sorted, so equal states give equal text.
 */
#include "bindings/utils/chart_state.hpp"

#include "core/text/json/typed.hpp"
#include "core/text/number_text.hpp"
#include "ml/cache/json_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::state {

namespace {

// The position of a key is its case number in `read_field`, so the two must change together:
// "zoom" is at index 10 and is read by case 10. The writer spells the same names out itself.
constexpr std::array<std::string_view, 15> kKeys = {
    "labels",     "values",           "title",           "hover_data", "tooltip_bg_color",
    "tooltip_text_color", "orientation", "sort_mode",     "current_chart_kind", "is_3d_mode",
    "zoom",       "filter_threshold", "visible_elements", "limit_value", "images_base64"};

// An integer written as one (no fraction, no exponent) within [lo, hi].
int64_t read_exact_int(json::Reader& r, int64_t lo, int64_t hi, std::string_view expected) {
  if (r.peek() != json::Type::Number) json::fail_type(r, expected);
  const json::Number n = r.read_number();
  bool fits = false;
  int64_t v = 0;
  // The upper bound is compared as unsigned before the cast, so a huge value cannot wrap to a
  // negative one and slip through; `hi` must therefore not be negative. With the range 0 to 255,
  // 300 fails here and -1 fails the lower bound in the other branch.
  if (n.kind == json::Number::Kind::UInt && n.u <= static_cast<uint64_t>(hi)) {
    v = static_cast<int64_t>(n.u);
    fits = v >= lo;
  } else if (n.kind == json::Number::Kind::Int) {
    v = n.i;
    fits = v >= lo && v <= hi;
  }
  if (!fits) {
    std::string msg = "invalid value: " + json::describe_number(n) + ", expected ";
    msg += expected;
    throw json::Error(std::move(msg));
  }
  return v;
}

uint8_t read_byte(json::Reader& r) { return static_cast<uint8_t>(read_exact_int(r, 0, 255, "u8")); }

std::array<uint8_t, 4> read_colour(json::Reader& r) {
  if (r.peek() != json::Type::Array) json::fail_type(r, "a tuple of size 4");
  std::array<uint8_t, 4> out{};
  size_t count = 0;
  r.begin_array();
  while (r.next_element()) {
    // Elements past the fourth are skipped but still counted, so an array of six is refused with
    // its real length and nothing is written past the end of `out`.
    if (count < 4) out[count] = read_byte(r);
    else r.skip_value();
    ++count;
  }
  if (count != 4) throw json::Error(json::invalid_length(count, "a tuple of size 4"));
  return out;
}

std::vector<std::unordered_map<std::string, std::string>> read_hover(json::Reader& r) {
  if (r.peek() != json::Type::Array) json::fail_type(r, "a sequence");
  std::vector<std::unordered_map<std::string, std::string>> out;
  r.begin_array();
  std::string scratch;
  std::string_view key;
  while (r.next_element()) {
    if (r.peek() != json::Type::Object) json::fail_type(r, "a map");
    auto& map = out.emplace_back();
    r.begin_object();
    while (r.next_member(key, scratch)) {
      // `key` is only a view, so it is copied before the reader moves on to the value.
      std::string k(key);
      // When a key is repeated within one map, the last value wins.
      map.insert_or_assign(std::move(k), json::read_text(r));
    }
  }
  return out;
}

std::vector<bool> read_flags(json::Reader& r) {
  if (r.peek() != json::Type::Array) json::fail_type(r, "a sequence");
  std::vector<bool> out;
  r.begin_array();
  while (r.next_element()) out.push_back(json::read_flag(r));
  return out;
}

void read_field(size_t i, json::Reader& r, ChartState& s) {
  switch (i) {
    case 0: s.labels = json::read_text_list(r); break;
    case 1: s.values = json::read_f64_list(r); break;
    case 2: s.title = json::read_text(r); break;
    case 3: s.hover_data = read_hover(r); break;
    case 4: s.tooltip_bg_color = read_colour(r); break;
    case 5: s.tooltip_text_color = read_colour(r); break;
    case 6: s.orientation = json::read_flag(r); break;
    case 7:
      s.sort_mode = static_cast<int32_t>(read_exact_int(r, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max(), "i32"));
      break;
    case 8: s.current_chart_kind = read_byte(r); break;
    case 9: s.is_3d_mode = json::read_flag(r); break;
    case 10: s.zoom = ml::cache::json_rules::to_f32(json::read_f64(r)); break;
    case 11: s.filter_threshold = json::read_f64(r); break;
    case 12: s.visible_elements = read_flags(r); break;
    case 13: s.limit_value = ml::cache::json_rules::read_exact_u64(r); break;
    // Index 14, the last key, lands here.
    default: s.images_base64 = json::read_text_list(r); break;
  }
}

// The store's escaping: the short forms for tab, line feed and carriage
// return, \u00xx for every other C0 and C1 control, the rest as it is.
void append_state_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // `run` marks the start of the bytes not yet written. Plain text is copied in whole stretches:
  // for a, line feed, b, the flush at index 1 writes a, the escape follows, `run` becomes 2 and
  // the final flush writes b.
  size_t run = 0;
  auto flush = [&](size_t i) { out.append(s.data() + run, i - run); };
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Real codes never exceed 0xFF, so 0x100 cannot be mistaken for one.
    unsigned code = 0x100;  // none
    size_t width = 1;
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') code = c;
    else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      code = static_cast<unsigned char>(s[i + 1]);
      width = 2;
    }
    if (code == 0x100) continue;
    flush(i);
    switch (code) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    }
    // Steps over the second byte of a two-byte control; the loop's own increment passes the first.
    i += width - 1;
    run = i + 1;
  }
  flush(s.size());
  out += '"';
}

}  // namespace

std::optional<ChartState> chart_state_from_json(std::string_view text, std::string* error) {
  try {
    json::Reader r(text);
    ChartState s;
    json::read_record(r, {"struct ChartState", kKeys, -1, true}, [&](size_t i, json::Reader& rr) { read_field(i, rr, s); });
    // Runs before the state is returned, so an error raised at the end of the text also yields no
    // state.
    r.finish();
    return s;
  } catch (const json::Error& e) {
    // The caller may pass null when it does not need the message. Exceptions other than
    // json::Error are not caught here.
    if (error != nullptr) *error = e.text();
    return std::nullopt;
  }
}

namespace {

void append_texts(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    append_state_string(out, texts[i]);
  }
  out += ']';
}

void append_colour(std::string& out, const std::array<uint8_t, 4>& c) {
  out += '[';
  for (size_t i = 0; i < c.size(); ++i) {
    if (i) out += ',';
    text::append_uint(out, c[i]);
  }
  out += ']';
}

// One hover map as an object, its keys in byte order so that the answer
// does not change from one load to the next.
void append_hover_map(std::string& out, const std::unordered_map<std::string, std::string>& map) {
  // Holds pointers into the map to sort without copying any text; they stay valid because the map
  // is not changed meanwhile.
  std::vector<const std::pair<const std::string, std::string>*> pairs;
  pairs.reserve(map.size());
  for (const auto& pair : map) pairs.push_back(&pair);
  std::sort(pairs.begin(), pairs.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  out += '{';
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += ',';
    append_state_string(out, pairs[i]->first);
    out += ':';
    append_state_string(out, pairs[i]->second);
  }
  out += '}';
}

// The zoom as the shortest digits of its 32-bit value; a zoom read from a
// number beyond the float range is infinite and is written as such a number.
void append_zoom(std::string& out, float zoom) {
  // JSON has no infinity. 1e39 lies above the largest 32-bit float, about 3.4e38, so it turns
  // infinite again when it is read back and narrowed.
  if (std::isinf(zoom)) out += zoom > 0 ? "1e39" : "-1e39";
  else ml::cache::json_rules::append_f32(out, zoom);
}

void append_key(std::string& out, std::string_view key) {
  // The comma comes first, so this suits every member but the first, and "labels" is written by
  // hand. Keys are not escaped, so they must be plain names.
  out += ",\"";
  out += key;
  out += "\":";
}

}  // namespace

std::string chart_state_write_json(const ChartState& state) {
  std::string out;
  // A size estimate that only saves reallocations: 10 labels, 10 values and 10 flags reserve 320 +
  // 500 + 200 + 80 = 1100 bytes. Longer content still grows the string as needed.
  out.reserve(320 + 50 * state.labels.size() + 20 * state.values.size() + 8 * state.visible_elements.size());
  out += "{\"labels\":";
  append_texts(out, state.labels);
  out += ",\"values\":[";
  for (size_t i = 0; i < state.values.size(); ++i) {
    if (i) out += ',';
    text::append_plain_decimal(out, state.values[i]);
  }
  out += ']';
  append_key(out, "title");
  append_state_string(out, state.title);
  append_key(out, "hover_data");
  out += '[';
  for (size_t i = 0; i < state.hover_data.size(); ++i) {
    if (i) out += ',';
    append_hover_map(out, state.hover_data[i]);
  }
  out += ']';
  append_key(out, "tooltip_bg_color");
  append_colour(out, state.tooltip_bg_color);
  append_key(out, "tooltip_text_color");
  append_colour(out, state.tooltip_text_color);
  append_key(out, "orientation");
  out += state.orientation ? "true" : "false";
  append_key(out, "sort_mode");
  text::append_int(out, state.sort_mode);
  append_key(out, "current_chart_kind");
  text::append_uint(out, state.current_chart_kind);
  append_key(out, "is_3d_mode");
  out += state.is_3d_mode ? "true" : "false";
  append_key(out, "zoom");
  append_zoom(out, state.zoom);
  append_key(out, "filter_threshold");
  text::append_plain_decimal(out, state.filter_threshold);
  append_key(out, "visible_elements");
  out += '[';
  for (size_t i = 0; i < state.visible_elements.size(); ++i) {
    if (i) out += ',';
    out += state.visible_elements[i] ? "true" : "false";
  }
  out += ']';
  append_key(out, "limit_value");
  text::append_uint(out, state.limit_value);
  append_key(out, "images_base64");
  append_texts(out, state.images_base64);
  out += '}';
  return out;
}

}  // namespace zq::state
