/*
 * Turns the options into a single-reading gauge page: label, reading and range are settled first,
 * each with its own fallback, then the record is drawn and finished.
 */
#include "bindings/commands/charts/gauge_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/gauge/descriptor.hpp"
#include "plot/statistical/gauge/options.hpp"

namespace zq::charts {

std::string gauge_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const auto& d = o.data;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  plot::GaugeOptions g;
  g.title = o.title;
  g.hover_items = cards;
  // The signature's own `labels` and `values` stand in for a missing label and reading.
  if (s.label) g.label = *s.label;
  else if (d.labels && !d.labels->empty()) g.label = d.labels->front();
  // `value` wins over the list, of which the first entry alone is read: `values` [42, 7] gives 42.
  // With neither, the record's own default stays.
  if (d.value) g.value = *d.value;
  else if (d.values && !d.values->empty()) g.value = d.values->front();
  // Each end falls back separately, so `min_val` 50 alone gives the range 50 to 100.
  g.min_val = s.min_val.value_or(0.0);
  g.max_val = s.max_val.value_or(100.0);
  g.comparison = s.comparison;
  g.width = s.width.value_or(plot::kBuildGauge.size.width);
  g.height = s.height.value_or(plot::kBuildGauge.size.height);
  g.variant = plot::gauge_parse_variant(text_or(s.variant, "basic"));
  return finish_chart_page(plot::gauge_render_variant(g), o);
}

std::string build_gauge_impl(std::string_view options_json) { return gauge_page(read_command_options(options_json)); }

}  // namespace zq::charts
