#include "bindings/commands/charts/option_views.hpp"

#include "bindings/commands/charts/finisher.hpp"

namespace zq::charts {

std::vector<html::HoverItem> hover_cards(const All& o) {
  const auto& h = o.style.hover_json;
  if (!h || h->empty()) return {};
  return html::hover_items_from_json_text(std::string_view(*h));
}

std::span<const uint32_t> palette_or_global(const All& o, std::vector<uint32_t>& storage) {
  std::span<const uint32_t> palette = view(o.style.palette);
  if (!palette.empty()) return palette;
  storage = global_palette_snapshot();
  return storage;
}

}  // namespace zq::charts
