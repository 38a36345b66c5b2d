/*
 * Turns a funnel's options into a finished page: the options become a renderer record, stages
 * below 0 are reported, and the drawing goes through the full finisher.
 */
#include "bindings/commands/charts/funnel_command.hpp"

#include <algorithm>
#include <string>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/funnel/descriptor.hpp"
#include "plot/statistical/funnel/options.hpp"

namespace zq::charts {


std::string funnel_page(const All& o) {
  // Held to the end of the function, so the style is in force both while the renderer draws and
  // while the finisher edits the page.
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // Declared out here because the palette span may point into it; it has to live until the page is
  // drawn.
  std::vector<uint32_t> palette_storage;
  plot::FunnelOptions f;
  f.title = o.title;
  f.sort_order = text_or(s.sort_order, "none");
  f.hover_items = cards;
  f.labels = view(o.data.labels);
  f.values = view(o.data.values);
  f.palette = palette_or_global(o, palette_storage);
  f.width = s.width.value_or(plot::kBuildFunnel.size.width);
  f.height = s.height.value_or(plot::kBuildFunnel.size.height);
  f.variant = plot::funnel_parse_variant(text_or(s.variant, "basic"));
  f.show_text = s.show_text.value_or(true);
  // A stage below 0 has no width to draw.
  report_below_zero(f.labels, f.values, "a funnel needs stage values of 0 or more");
  return finish_chart_page(plot::funnel_render_variant(f), o);
}

std::string build_funnel_impl(std::string_view options_json) {
  return funnel_page(read_command_options(options_json));
}

}  // namespace zq::charts
