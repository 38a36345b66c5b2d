/*
 * Draws the bubble chart: the options record is mapped onto the plot's bubble options, with
 * fallbacks between lists and defaults for absent numbers, then rendered by variant and theme and
 * finished. The lists are views, so the record and the local cards and palette storage have to
 * live until the render is done.
 */
#include "bindings/commands/charts/bubble_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/bubble/descriptor.hpp"
#include "plot/statistical/bubble/options.hpp"

namespace zq::charts {

std::string bubble_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& d = o.data;
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  plot::BubbleOptions b;
  b.title = o.title;
  b.x_label = text_or(s.x_label, "");
  b.y_label = text_or(s.y_label, "");
  b.sort_order = text_or(s.sort_order, "none");
  b.hover_items = cards;
  b.x_values = view(d.x_values);
  b.y_values = view(d.y_values);
  // The positional values stand for the sizes and the colour values that
  // are not given by name.
  b.sizes = d.sizes ? view(d.sizes) : d.size ? view(d.size) : view(d.values);
  // Without named lists, values [3, 9] serve as both sizes and colour values. Presence decides,
  // not length, so a list given empty still wins over the fallback.
  b.color_values = s.color_values ? view(s.color_values) : view(d.values);
  // Categories come before colour groups by the same presence test.
  b.categories = d.categories ? view(d.categories) : view(s.color_groups);
  b.labels = view(d.labels);
  b.palette = palette_or_global(o, palette_storage);
  // The size options bound the radius, 4 to 40 when absent.
  b.min_radius = s.min_size.value_or(4.0);
  b.max_radius = s.max_size.value_or(40.0);
  b.stroke_width = s.stroke_width.value_or(1.5);
  b.width = s.width.value_or(plot::kBuildBubble.size.width);
  b.height = s.height.value_or(plot::kBuildBubble.size.height);
  b.color_hex = s.color_hex.value_or(0);
  b.color_low = s.color_low.value_or(0x6366F1);
  b.color_high = s.color_high.value_or(0xF43F5E);
  b.variant = plot::bubble_parse_variant(text_or(s.variant, "basic"));
  b.theme_id = theme_style_id(o);
  b.gridlines = s.gridlines.value_or(false);
  b.page_background = page_background_colour(o);
  b.view_margin = o.view.margin;
  // No orientation is set in these options, so every variant goes through the same finisher.
  return finish_chart_page(plot::dispatch_bubble_style(b), o);
}

std::string build_bubble_impl(std::string_view options_json) { return bubble_page(read_command_options(options_json)); }

}  // namespace zq::charts
