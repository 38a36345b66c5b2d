// Small readers every family command uses on its options record: lists as
// spans, texts with their defaults, the hover cards.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"
#include "html/hover.hpp"

namespace zq::charts {

// The list, or an empty span when the option is absent.
template <class T>
std::span<const T> view(const std::optional<std::vector<T>>& v) {
  return v ? std::span<const T>(*v) : std::span<const T>();
}

inline std::string_view text_or(const std::optional<std::string>& v, std::string_view fallback) {
  return v ? std::string_view(*v) : fallback;
}

// The cards of `hover_json`, read only when the text is present and not empty.
inline std::vector<html::HoverItem> hover_cards(const All& o) {
  const auto& h = o.style.hover_json;
  if (!h || h->empty()) return {};
  return html::hover_items_from_json_text(std::string_view(*h));
}

}  // namespace zq::charts
