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

namespace {

// A funnel's stages are amounts that narrow from stage to stage; a stage
// below 0 has no width to draw, so the chart is refused, naming them.
void refuse_negative_stages(const plot::FunnelOptions& f) {
  const size_t n = std::min(f.labels.size(), f.values.size());
  size_t negative = 0;
  std::string named;
  for (size_t i = 0; i < n; ++i) {
    if (!(f.values[i] < 0.0)) continue;
    if (++negative <= 4) {
      named.append(negative > 1 ? ", " : "");
      named.append(f.labels[i]);
      named.push_back(' ');
      plot::push_axis_number(named, f.values[i]);
    }
  }
  if (negative == 0) return;
  if (negative > 4) named.append(", \xE2\x80\xA6");
  report_nothing_to_draw("a funnel needs stage values of 0 or more; " + std::to_string(negative) + " of the " +
                         std::to_string(n) + " `values` are below 0: " + named);
}

}  // namespace

std::string funnel_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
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
  f.width = s.width.value_or(plot::kBuildFunnel.size.width);
  f.height = s.height.value_or(plot::kBuildFunnel.size.height);
  f.variant = plot::funnel_parse_variant(text_or(s.variant, "basic"));
  f.show_text = s.show_text.value_or(true);
  refuse_negative_stages(f);
  return finish_chart_page(plot::funnel_render_variant(f), o);
}

std::string build_funnel_impl(std::string_view options_json) {
  return funnel_page(read_command_options(options_json));
}

}  // namespace zq::charts
