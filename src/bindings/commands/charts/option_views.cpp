#include "bindings/commands/charts/option_views.hpp"

namespace zq::charts {

std::vector<html::HoverItem> option_hover_cards(const All& o) {
  const auto& h = o.style.hover_json;
  if (!h || h->empty()) return {};
  return html::hover_items_from_json_text(std::string_view(*h));
}

}  // namespace zq::charts
