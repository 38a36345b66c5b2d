/*
 * Builds a sunburst page from parallel lists of labels, parents and values. The options are read
 * into a record and copied field by field into the renderer's options; the values are then checked
 * for negatives and for having nothing to draw, ahead of the render and the finisher.
 */
#include "bindings/commands/charts/sunburst_command.hpp"

#include <algorithm>
#include <string>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/sunburst/descriptor.hpp"
#include "plot/statistical/sunburst/options.hpp"

namespace zq::charts {

std::string sunburst_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  plot::SunburstOptions b;
  b.title = o.title;
  b.hover_items = cards;
  b.labels = view(o.data.labels);
  b.parents = view(o.data.parents);
  b.values = view(o.data.values);
  b.colours = palette_or_global(o, palette_storage);
  b.width = s.width.value_or(plot::kBuildSunburst.size.width);
  b.height = s.height.value_or(plot::kBuildSunburst.size.height);
  b.variant = plot::sunburst_parse_variant(text_or(s.variant, "basic"));
  report_below_zero(b.labels, b.values, "a sunburst needs values of 0 or more");
  // Without a value above 0 no sector has an angle: say so rather than draw
  // an empty ring.
  const size_t n = std::min({b.labels.size(), b.parents.size(), b.values.size()});
  // The n > 0 test keeps empty input out, because none_of is true for an empty range. Values past
  // n are not looked at.
  if (n > 0 && std::none_of(b.values.begin(), b.values.begin() + static_cast<ptrdiff_t>(n),
                            [](double v) { return v > 0; }))
    report_nothing_to_draw("a sunburst needs values above 0; all " + std::to_string(n) + " `values` are 0 or less");
  return finish_chart_page(plot::sunburst_render_variant(b), o);
}

std::string build_sunburst_impl(std::string_view options_json) {
  return sunburst_page(read_command_options(options_json));
}

}  // namespace zq::charts
