/*
 * Fills a WaterfallOptions from the options record, renders it and passes the result to the page
 * finisher. The JSON entry parses its text and then calls the same page function as the record
 * entry, so both share one set of defaults. Options left unset take the fallbacks written here.
 */
#include "bindings/commands/charts/waterfall_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/waterfall/descriptor.hpp"
#include "plot/statistical/waterfall/options.hpp"

namespace zq::charts {

std::string waterfall_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  plot::WaterfallOptions w;
  w.title = o.title;
  // The view's sort order wins when it is not empty, then the style's, then "none".
  w.sort_order = o.view.sort_order.empty() ? text_or(s.sort_order, "none") : std::string_view(o.view.sort_order);
  w.hover_items = cards;
  w.labels = view(o.data.labels);
  w.values = view(o.data.values);
  w.width = plot::sat_sum(int64_t{s.width.value_or(plot::kBuildWaterfall.size.width)});
  w.height = plot::sat_sum(int64_t{s.height.value_or(plot::kBuildWaterfall.size.height)});
  // Parsed before the flipped test below, which replaces whatever style was named here.
  w.variant = plot::waterfall_parse_variant(text_or(s.variant, "basic"));
  // Laid across, every style is drawn in the family's horizontal form.
  if (o.view.flipped) w.variant = plot::WaterfallVariant::Horizontal;
  // An unset gap reaches the renderer as -1, while a given 0 stays 0.
  w.bar_gap = o.view.bar_gap.value_or(-1);
  w.margin = o.view.margin;
  w.gridlines = s.gridlines.value_or(false);
  w.show_text = s.show_text.value_or(true);
  // The horizontal style is chosen by its words only; `orientation` turns nothing.
  return finish_chart_page_fixed_orientation(plot::waterfall_render_variant(w), o);
}

std::string build_waterfall_impl(std::string_view options_json) {
  return waterfall_page(read_command_options(options_json));
}

}  // namespace zq::charts
