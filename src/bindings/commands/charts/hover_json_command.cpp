/*
 * Reads parallel lists of titles, images and key-value rows from JSON and writes them back as one
 * hover item per title.
 */
#include "bindings/commands/charts/hover_json_command.hpp"

#include "core/text/json/typed.hpp"
#include "html/hover.hpp"

#include <optional>
#include <vector>

namespace zq::charts {

namespace {
// The order matters: the reader's callback tells the fields apart by their index here.
constexpr std::string_view kHoverKeys[] = {"labels", "images", "descriptions"};
}

std::string build_hover_json_impl(std::string_view input) {
  std::optional<std::vector<std::string>> labels;
  std::optional<std::vector<std::optional<std::string>>> images;
  std::optional<std::vector<std::vector<std::vector<std::string>>>> descriptions;
  try {
    json::Reader r(input);
    json::read_record(r, {"struct I", kHoverKeys, -1}, [&](size_t idx, json::Reader& rr) {
      if (idx == 0) json::read_optional(rr, labels, json::read_text_list);
      else if (idx == 1) json::read_optional(rr, images, json::read_opt_text_list);
      else json::read_optional(rr, descriptions, json::read_text_cube);
    });
    r.finish();
  } catch (const json::Error&) {
    return "[]";
  }
  // The labels set the number of items; without them there is nothing to attach the other lists
  // to.
  if (!labels) return "[]";
  std::vector<html::HoverItem> items;
  items.reserve(labels->size());
  for (size_t i = 0; i < labels->size(); ++i) {
    html::HoverItem item;
    item.title = (*labels)[i];
    if (images && i < images->size() && (*images)[i]) item.image = *(*images)[i];
    // A short or absent list leaves later items without rows. A row needs two entries to count,
    // and entries past the second are ignored.
    if (descriptions && i < descriptions->size())
      for (const auto& row : (*descriptions)[i])
        if (row.size() >= 2) item.kv.emplace_back(row[0], row[1]);
    items.push_back(std::move(item));
  }
  return html::hover_items_to_json(items);
}

}  // namespace zq::charts
