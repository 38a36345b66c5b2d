// Borrowed views of the options record as chart commands hand them to their
// renderers: absent lists as empty spans, absent texts as a default, the
// hover cards and the palette a command starts from.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"
#include "html/hover.hpp"

namespace zq::charts {

template <class T>
std::span<const T> view(const std::optional<std::vector<T>>& v) {
  return v ? std::span<const T>(*v) : std::span<const T>();
}

inline std::string_view text_or(const std::optional<std::string>& v, std::string_view fallback) {
  return v ? std::string_view(*v) : fallback;
}

// The cards of `hover_json`; none when it is absent or empty.
std::vector<html::HoverItem> hover_cards(const All& o);

// The `palette` option when it has an entry, else the thread's colour list
// (copied into `storage`, which must outlive the span).
std::span<const uint32_t> palette_or_global(const All& o, std::vector<uint32_t>& storage);

}  // namespace zq::charts
