#include "bindings/commands/charts/map_commands.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/map/bubble_map.hpp"
#include "plot/map/choropleth.hpp"

namespace zq::charts {

namespace {

template <auto Render>
std::string map_page(const All& o) {
  const auto& s = o.style;
  std::string page = Render(o.title, view(o.data.labels), view(o.data.values), s.width.value_or(1200),
                            s.height.value_or(600), hover_cards(o));
  return finish_chart_page(std::move(page), o);
}

}  // namespace

std::string choropleth_page(const All& o) { return map_page<&plot::map::choropleth_render>(o); }
std::string build_choropleth_impl(std::string_view options_json) {
  return choropleth_page(read_command_options(options_json));
}

std::string bubble_map_page(const All& o) { return map_page<&plot::map::bubble_map_render>(o); }
std::string build_bubble_map_impl(std::string_view options_json) {
  return bubble_map_page(read_command_options(options_json));
}

}  // namespace zq::charts
