/*
 * Maps the options record onto the parallel plot's own options, renders the chosen variant and
 * wraps the result as a page. The JSON entry point reads the text, calls the record version and
 * joins the page's pieces.
 */
#include "bindings/commands/charts/parallel_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/parallel/descriptor.hpp"
#include "plot/statistical/parallel/options.hpp"

namespace zq::charts {

html::PageText parallel_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // Declared in the function's scope, like `cards` and `unnamed`, so that it lasts until rendering
  // is done.
  std::vector<uint32_t> palette_storage;
  plot::ParallelOptions p;
  p.title = o.title;
  p.hover_items = cards;
  // Positional labels name the axes when `axes` is not given.
  p.axes = o.data.axes ? view(o.data.axes) : view(o.data.labels);
  p.series = view(o.data.series);
  std::vector<std::string> unnamed;
  if (s.series_names) {
    p.series_names = view(s.series_names);
  } else {
    // One empty name per series keeps the two lists the same length.
    unnamed.resize(p.series.size());
    p.series_names = unnamed;
  }
  p.category_indices = view(s.category_indices);
  p.palette = palette_or_global(o, palette_storage);
  p.width = s.width.value_or(plot::kBuildParallel.size.width);
  p.height = s.height.value_or(plot::kBuildParallel.size.height);
  // An absent index is passed on as -1, here and for color_axis.
  p.highlight_index = s.highlight_index.value_or(-1);
  p.color_axis = s.color_axis.value_or(-1);
  p.variant = plot::parallel_parse_variant(text_or(s.variant, "basic"));
  p.theme_id = theme_style_id(o);
  // Must follow the assignments above, because the groups are counted from `p`. Exactly
  // kParallelMaxGroups still passes, and theme id 1 skips the check.
  if (p.theme_id != 1 && p.variant == plot::ParallelVariant::Categorical) {
    const uint64_t groups = plot::parallel_group_count(p);
    if (groups > plot::kParallelMaxGroups)
      report_command_error("a categorical parallel chart of " + std::to_string(groups) +
                           " groups has more than " + std::to_string(plot::kParallelMaxGroups));
  }
  return finish_chart_page(plot::parallel_render_variant(p), o);
}

std::string build_parallel_impl(std::string_view options_json) {
  return parallel_page(read_command_options(options_json)).join();
}

}  // namespace zq::charts
