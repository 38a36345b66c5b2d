/*
 * Builds a treemap page from labels, values and optional parents. The options record is turned
 * into the renderer's options, negative values are reported, and the page is rendered before the
 * check for nothing to draw, since that check depends on whether the page came out empty.
 */
#include "bindings/commands/charts/treemap_command.hpp"

#include <algorithm>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/treemap/descriptor.hpp"
#include "plot/statistical/treemap/options.hpp"

namespace zq::charts {

std::string treemap_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  plot::TreemapOptions t;
  t.title = o.title;
  t.sort_order = text_or(s.sort_order, "none");
  t.hover_items = cards;
  t.labels = view(o.data.labels);
  t.values = view(o.data.values);
  t.parents = view(o.data.parents);
  t.colours = palette_or_global(o, palette_storage);
  t.width = s.width.value_or(plot::kBuildTreemap.size.width);
  t.height = s.height.value_or(plot::kBuildTreemap.size.height);
  t.variant = plot::treemap_parse_variant(text_or(s.variant, "basic"));
  report_below_zero(t.labels, t.values, "a treemap needs tile values of 0 or more");
  std::string page = plot::treemap_render_variant(t);
  const size_t n = std::min(t.labels.size(), t.values.size());
  // Reported when the page is empty and no paired value is above 0, as with 0, 0, -1. Here n keeps
  // the iterator within `values`, and n > 0 leaves out empty input, for which none_of would be
  // true.
  if (page.empty() && n > 0 && std::none_of(t.values.begin(), t.values.begin() + n, [](double v) { return v > 0; }))
    report_nothing_to_draw("a treemap needs values above 0; all " + std::to_string(n) + " `values` are 0 or less");
  return finish_chart_page(std::move(page), o);
}

std::string build_treemap_impl(std::string_view options_json) {
  return treemap_page(read_command_options(options_json));
}

}  // namespace zq::charts
