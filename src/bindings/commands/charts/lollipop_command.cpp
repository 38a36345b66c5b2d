/*
 * Turns the options JSON text of a lollipop chart into a finished page. The text is parsed into
 * the shared options record, whose fields are laid over defaults in a LollipopOptions value that
 * the renderer draws from, and the finisher completes the page. Values, series and style variant
 * each depend on which other options were given, so those choices are made here before rendering.
 */
#include "bindings/commands/charts/lollipop_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/lollipop/descriptor.hpp"
#include "plot/statistical/lollipop/options.hpp"

namespace zq::charts {

namespace {

// `values`, or the first row of `series` when only rows were given (a
// positional list of lists).
std::span<const double> lollipop_values(const All& o) {
  const auto& d = o.data;
  // Only the presence of `values` is tested, so a given but empty list still wins over `series`.
  if (!d.values && d.series && !d.series->empty()) return (*d.series)[0];
  return view(d.values);
}

// The orientation word picks the row style only when no style is named.
plot::LollipopVariant lollipop_variant_of(const All& o) {
  return !o.style.variant && chart_options_is_horizontal(o) ? plot::LollipopVariant::Cleveland
                                                            : plot::lollipop_parse_variant(text_or(o.style.variant, "basic"));
}

}  // namespace

std::string lollipop_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // The options borrow from this storage and from `cards`, so both are declared here to outlive
  // the render call.
  std::vector<uint32_t> palette_storage;
  plot::LollipopOptions l;
  l.title = o.title;
  l.x_label = text_or(s.x_label, "");
  l.y_label = text_or(s.y_label, "");
  l.sort_order = text_or(s.sort_order, "none");
  l.hover_items = cards;
  l.legend_position = text_or(s.legend_position, "right");
  l.labels = view(o.data.labels);
  l.values = lollipop_values(o);
  // A lone row is already the plain values, so only two rows or more count as series:
  // [[1,2],[3,4]] sets both `values` to [1,2] and `series` to the two rows.
  if (!o.data.values && o.data.series && o.data.series->size() >= 2) l.series = *o.data.series;
  l.series_names = view(s.series_names);
  l.color_groups = view(s.color_groups);
  l.palette = palette_or_global(o, palette_storage);
  l.width = s.width.value_or(plot::kBuildLollipopChart.size.width);
  l.height = s.height.value_or(plot::kBuildLollipopChart.size.height);
  l.color_hex = s.color_hex.value_or(0);
  l.highlight_index = s.highlight_index.value_or(-1);
  l.variant = lollipop_variant_of(o);
  l.gridlines = s.gridlines.value_or(false);
  l.show_values = s.show_values.value_or(false);
  l.view_margin = o.view.margin;
  return finish_chart_page_fixed_orientation(plot::lollipop_render_variant(l), o);
}

std::string build_lollipop_chart_impl(std::string_view options_json) { return lollipop_chart_page(read_command_options(options_json)); }

}  // namespace zq::charts
