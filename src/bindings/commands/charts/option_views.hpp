// Views of optional options fields as the renderers take them: a list as a
// span (empty when absent), a text with a fallback, the caller's hover cards.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"
#include "html/hover.hpp"

namespace zq::charts {

template <class T>
std::span<const T> option_span(const std::optional<std::vector<T>>& v) {
  return v ? std::span<const T>(*v) : std::span<const T>();
}

inline std::string_view option_text(const std::optional<std::string>& v, std::string_view fallback) {
  return v ? std::string_view(*v) : fallback;
}

// The cards of a present, non-empty `hover_json`; none otherwise.
std::vector<html::HoverItem> option_hover_cards(const All& options);

}  // namespace zq::charts
