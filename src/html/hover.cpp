/*
 * Writes hover cards as one JSON array and reads such arrays back. Writing first sizes the buffer
 * from the cards, then appends each string through the script-safe escaper. Reading goes down from
 * text to document to card to row, and each level answers a value of the wrong shape with an empty
 * or partial result, so one bad card or row does not cost the others.
 */
#include "html/hover.hpp"

#include "core/text/json/value.hpp"
#include "core/sys/memory_budget.hpp"
#include "html/escape.hpp"

namespace zq::html {

void append_json_string(std::string& out, std::string_view s) { append_js_string_literal(out, s); }

namespace {
// The unescaped size of the cards: what the items really hold, never a
// fixed guess per card multiplied by the count.
size_t hover_json_size(std::span<const HoverItem> items) {
  // The array's two brackets; the constants added below cover keys, quotes and commas, such as 8
  // for the row ["",""] and its comma. Escapes are not counted, so text full of them can still
  // make the string grow.
  size_t total = 2;
  for (const HoverItem& it : items) {
    total += 24 + it.title.size();
    for (const auto& [k, v] : it.kv) total += 8 + k.size() + v.size();
    for (const auto* extra : {&it.image, &it.video, &it.html})
      if (*extra) total += 12 + (*extra)->size();
  }
  return total;
}
}  // namespace

std::string hover_items_to_json(std::span<const HoverItem> items) {
  std::string out;
  reserve_more(out, hover_json_size(items));
  out.push_back('[');
  bool first_item = true;
  for (const HoverItem& it : items) {
    if (!first_item) out.push_back(',');
    first_item = false;
    out.append("{\"title\":");
    append_json_string(out, it.title);
    out.append(",\"kv\":[");
    bool first_row = true;
    for (const auto& [k, v] : it.kv) {
      if (!first_row) out.push_back(',');
      first_row = false;
      out.push_back('[');
      append_json_string(out, k);
      out.push_back(',');
      append_json_string(out, v);
      out.push_back(']');
    }
    out.push_back(']');
    // Presence decides, not content: an empty string is written as "" and reads back as present,
    // distinct from an absent field.
    if (it.image) {
      out.append(",\"image\":");
      append_json_string(out, *it.image);
    }
    if (it.video) {
      out.append(",\"video\":");
      append_json_string(out, *it.video);
    }
    if (it.html) {
      out.append(",\"html\":");
      append_json_string(out, *it.html);
    }
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

std::optional<std::pair<std::string, std::string>> hover_kv_pair_from_json(const json::Value& v) {
  if (v.kind() != json::Value::Kind::Array) return std::nullopt;
  const auto& a = v.items();
  std::pair<std::string, std::string> row;
  // A missing or non-string half stays empty: ["a",5] gives "a" with an empty value, and [] gives
  // a row of two empty strings.
  if (!a.empty() && a[0].kind() == json::Value::Kind::String) row.first = a[0].as_string();
  if (a.size() > 1 && a[1].kind() == json::Value::Kind::String) row.second = a[1].as_string();
  return row;
}

std::vector<std::pair<std::string, std::string>> hover_collect_kv_pairs(const json::Value& kv_array) {
  std::vector<std::pair<std::string, std::string>> rows;
  rows.reserve(4);
  // Entries that are not arrays are skipped, so there may be fewer rows than entries.
  for (const json::Value& e : kv_array.items())
    if (auto row = hover_kv_pair_from_json(e)) rows.push_back(std::move(*row));
  return rows;
}

HoverItem hover_item_from_json(const json::Value& value) {
  HoverItem item;
  if (value.kind() != json::Value::Kind::Object) return item;
  // A repeated key counts with its last value; a value of another type is
  // as if the key were absent.
  const json::Value *title = nullptr, *kv = nullptr, *image = nullptr, *video = nullptr, *html = nullptr;
  for (const auto& [key, v] : value.members()) {
    if (key == "title") title = &v;
    else if (key == "kv") kv = &v;
    else if (key == "image") image = &v;
    else if (key == "video") video = &v;
    else if (key == "html") html = &v;
  }
  auto is_string = [](const json::Value* v) { return v && v->kind() == json::Value::Kind::String; };
  // The type is checked only after the last value has won: a title given as "a" and then as 1 ends
  // up empty.
  if (is_string(title)) item.title = title->as_string();
  if (kv && kv->kind() == json::Value::Kind::Array) item.kv = hover_collect_kv_pairs(*kv);
  if (is_string(image)) item.image = image->as_string();
  if (is_string(video)) item.video = video->as_string();
  if (is_string(html)) item.html = html->as_string();
  return item;
}

std::vector<HoverItem> hover_items_from_json_text(std::optional<std::string_view> text) {
  std::vector<HoverItem> items;
  if (!text || text->empty()) return items;
  json::Value doc;
  try {
    doc = json::parse(*text);
  } catch (const json::Error&) {
    return items;
  }
  if (doc.kind() != json::Value::Kind::Array) return items;
  items.reserve(doc.items().size());
  // An element that is not an object still adds an empty card, which keeps later cards at the
  // index their data-idx refers to.
  for (const json::Value& e : doc.items()) items.push_back(hover_item_from_json(e));
  return items;
}

// The card is taken by value, so a caller that passes a named one without moving it keeps its own
// unchanged and must use the result.
HoverItem hover_item_add_kv(HoverItem item, std::string_view key, std::string value) {
  item.kv.emplace_back(std::string(key), std::move(value));
  return item;
}

}  // namespace zq::html
