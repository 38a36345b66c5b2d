/*
 * Gathers words, weights, colours, mask, points and edges from the options record into one
 * WordcloudOptions, renders it and finishes the page. The JSON entry only parses its text and
 * joins the same path. One options struct serves the different styles, so fields a style may not
 * need are filled as well.
 */
#include "bindings/commands/charts/wordcloud_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/wordcloud/descriptor.hpp"
#include "plot/statistical/wordcloud/options.hpp"

namespace zq::charts {

std::string wordcloud_page(const All& o) {
  const auto& d = o.data;
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // Declared out here so that the storage handed to palette_or_global lives until the render call
  // has returned.
  std::vector<uint32_t> palette_storage;
  plot::WordcloudOptions w;
  w.background = chosen_background(o);
  w.title = o.title;
  w.sort_order = text_or(s.sort_order, "none");
  w.hover_items = cards;
  // The positional labels stand for absent `words`, as `values` does for
  // absent `frequencies`.
  w.words = d.words ? view(d.words) : view(d.labels);
  w.weights = d.frequencies ? view(d.frequencies) : view(d.values);
  w.colours = palette_or_global(o, palette_storage);
  w.mask = view(s.mask);
  w.points_x = view(s.points_x);
  w.points_y = view(s.points_y);
  w.category_indices = view(s.category_indices);
  w.cluster_labels = view(s.cluster_labels);
  w.edges_i = view(s.edges_i);
  w.edges_j = view(s.edges_j);
  w.edges_w = view(s.edges_w);
  w.min_font = s.min_font.value_or(12.0);
  w.max_font = s.max_font.value_or(72.0);
  w.width = s.width.value_or(plot::kBuildWordcloud.size.width);
  w.height = s.height.value_or(plot::kBuildWordcloud.size.height);
  // An absent mask size becomes 0 by 0.
  w.mask_width = s.mask_width.value_or(0);
  w.mask_height = s.mask_height.value_or(0);
  // Unset style and shape are parsed from "basic" and "rect", the same way as given words.
  w.variant = plot::wordcloud_parse_variant(text_or(s.variant, "basic"));
  w.shape = plot::wordcloud_parse_mask_shape(text_or(s.shape, "rect"));
  return finish_chart_page_light(plot::wordcloud_render_variant(w), o);
}

std::string build_wordcloud_impl(std::string_view options_json) {
  return wordcloud_page(read_command_options(options_json));
}

}  // namespace zq::charts
