#include "bindings/commands/charts/funnel_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/funnel/options.hpp"

namespace zq::charts {

std::string funnel_page(const All& o) {
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  plot::FunnelOptions f;
  f.title = o.title;
  f.sort_order = text_or(s.sort_order, "none");
  f.hover_items = cards;
  f.labels = view(o.data.labels);
  f.values = view(o.data.values);
  f.palette = palette_or_global(o, palette_storage);
  f.width = s.width.value_or(800);
  f.height = s.height.value_or(480);
  f.variant = plot::funnel_parse_variant(text_or(s.variant, "basic"));
  f.show_text = s.show_text.value_or(true);
  return finish_chart_page(plot::funnel_render_variant(f), o);
}

std::string build_funnel_impl(std::string_view options_json) {
  return funnel_page(read_command_options(options_json));
}

}  // namespace zq::charts
