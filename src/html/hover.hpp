// Tooltip cards: one HoverItem per data-idx, written as a JSON array into the
// page and read back (tolerantly) from the `hover_json` option.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::json {
struct Value;
}

namespace zq::html {

struct HoverItem {
  std::string title;
  std::vector<std::pair<std::string, std::string>> kv;
  std::optional<std::string> image;
  std::optional<std::string> video;
  std::optional<std::string> html;

  bool operator==(const HoverItem&) const = default;
};

// [{"title":T,"kv":[[K,V],...],"image":..,"video":..,"html":..},...] without
// whitespace; optional fields only when present.
std::string hover_items_to_json(std::span<const HoverItem> items);
// A JSON string literal that can also sit in an inline script: the same rule
// as the script-safe JS string literal (escape.hpp), which is valid JSON.
void append_json_string(std::string& out, std::string_view s);

// Never fails: anything unreadable gives an empty list or empty fields.
std::vector<HoverItem> hover_items_from_json_text(std::optional<std::string_view> text);
HoverItem hover_item_from_json(const json::Value& value);
std::vector<std::pair<std::string, std::string>> hover_collect_kv_pairs(const json::Value& kv_array);
std::optional<std::pair<std::string, std::string>> hover_kv_pair_from_json(const json::Value& value);

// Appends one row (key copied, value taken over) and hands the item back.
HoverItem hover_item_add_kv(HoverItem item, std::string_view key, std::string value);

}  // namespace zq::html
