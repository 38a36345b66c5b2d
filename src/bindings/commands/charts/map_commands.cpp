/*
 * Turns options text into a finished world-map page, for a choropleth or a bubble map. Each
 * command parses its options and passes them to its page function, which also serves callers that
 * already hold parsed options. Both page functions are instances of map_page, which checks the
 * labels, renders and then finishes the page.
 */
#include "bindings/commands/charts/map_commands.hpp"

#include <algorithm>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "core/text/json/writer.hpp"
#include "plot/map/bubble_map.hpp"
#include "plot/map/chart.hpp"
#include "plot/map/choropleth.hpp"
#include "plot/map/descriptor.hpp"

namespace zq::charts {

namespace {

// A map none of whose labels names a country would colour nothing: the
// builder says which labels it could not place.
void check_some_country(std::span<const std::string> labels) {
  // No labels at all is no mistake here: the empty page is drawn for them.
  if (labels.empty()) return;
  // One known label is enough to pass; unknown ones beside it are not reported here.
  for (const std::string& l : labels)
    if (plot::map::map_find_country_index(l)) return;
  std::string m = "no label names a country of the map (give country codes such as \"US\" or \"USA\", or English names): ";
  // At most five labels are quoted: seven unknown ones list five, then " and 2 more".
  const size_t shown = std::min<size_t>(labels.size(), 5);
  for (size_t i = 0; i < shown; ++i) {
    if (i) m += ", ";
    json::append_string(m, labels[i]);
  }
  if (labels.size() > shown) m += " and " + std::to_string(labels.size() - shown) + " more";
  report_nothing_to_draw(std::move(m));
}

// Render and Builder must belong to the same chart, since Builder supplies the default size of
// what Render draws.
template <auto Render, const plot::ChartBuilder& Builder>
std::string map_page(const All& o) {
  // Declared first and held until return, so the chosen style covers both the rendering and the
  // finishing.
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  check_some_country(view(o.data.labels));
  std::string page = Render(o.title, view(o.data.labels), view(o.data.values), s.width.value_or(Builder.size.width),
                            s.height.value_or(Builder.size.height), hover_cards(o));
  return finish_chart_page(std::move(page), o);
}

}  // namespace

std::string choropleth_page(const All& o) { return map_page<&plot::map::choropleth_render, plot::kBuildChoropleth>(o); }
std::string build_choropleth_impl(std::string_view options_json) {
  return choropleth_page(read_command_options(options_json));
}

std::string bubble_map_page(const All& o) { return map_page<&plot::map::bubble_map_render, plot::kBuildBubbleMap>(o); }
std::string build_bubble_map_impl(std::string_view options_json) {
  return bubble_map_page(read_command_options(options_json));
}

}  // namespace zq::charts
