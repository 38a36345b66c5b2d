/*
 * Draws scatter charts through one of two renderers, a default one and a styled one. Points, hover
 * cards and palette are gathered once into a shared bundle, then the options decide the route, and
 * the finisher completes the page. The query about the drawn margin repeats the same route test
 * and the same point derivation, so the three must change together. The bundle holds spans, some
 * into its own vectors, and has to outlive the render call.
 */
#include "bindings/commands/charts/scatter_commands.hpp"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "bindings/commands/charts/collection_helpers.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/scatter/descriptor.hpp"
#include "plot/statistical/scatter/variant.hpp"

namespace zq::charts {

namespace {

// The point coordinates: x from `x_values`, else read off `labels` (a label
// that is no number counts its index), else 0, 1, ... for the y values; y
// from `y_values`, else `values`.
struct ScatterPoints {
  // Backing store for `x` when the options give no `x_values`; otherwise it stays empty and `x`
  // refers to the options record, which must then outlive this struct.
  std::vector<double> derived_x;
  std::span<const double> x;
  std::span<const double> y;
};

// Presence decides, not length: an empty `x_values` list is still taken as x. With `values` of 4,
// 7, 9 and neither `x_values` nor labels, x becomes 0, 1, 2.
ScatterPoints scatter_points_of(const All& o) {
  ScatterPoints p;
  p.y = o.data.y_values ? view(o.data.y_values) : view(o.data.values);
  if (o.data.x_values) {
    p.x = view(o.data.x_values);
    return p;
  }
  if (o.data.labels && !o.data.labels->empty()) {
    p.derived_x = labels_to_x_values(*o.data.labels, 0);
  } else {
    p.derived_x.resize(p.y.size());
    std::iota(p.derived_x.begin(), p.derived_x.end(), 0.0);
  }
  // Taken after the vector has its final size, since growing it could move the buffer. Returning
  // the struct moves or elides the vector, which keeps the buffer; a copy would leave `x` pointing
  // into the source.
  p.x = p.derived_x;
  return p;
}

// Being present is enough for the first three options, so even `variant` "basic" leaves the
// default renderer, while an empty `color_values` does not.
bool wants_styled_route(const All& o) {
  const auto& s = o.style;
  return s.variant || s.symbol || s.symbols || !view(s.color_values).empty();
}

// What both routes take from the options beside the points.
struct ScatterInputs {
  ScatterPoints points;
  std::vector<html::HoverItem> cards;
  std::vector<uint32_t> palette_storage;
  std::span<const uint32_t> palette;
};

ScatterInputs scatter_inputs_of(const All& o) {
  ScatterInputs in{scatter_points_of(o), hover_cards(o), {}, {}};
  // Fetched once `in` exists, so that the storage lent to the palette is the one that travels with
  // the span.
  in.palette = palette_or_global(o, in.palette_storage);
  return in;
}

std::string default_page(const All& o, const ScatterInputs& inputs) {
  const auto& s = o.style;
  const ScatterPoints& points = inputs.points;
  plot::ScatterInput in;
  in.title = o.title;
  in.x_values = points.x;
  in.y_values = points.y;
  // Passed on even when x was read off these same labels.
  in.labels = view(o.data.labels);
  in.width = s.width.value_or(plot::kBuildScatterChart.size.width);
  in.height = s.height.value_or(plot::kBuildScatterChart.size.height);
  in.hover_items = inputs.cards;
  in.sizes = view(o.data.sizes);
  in.color_groups = view(s.color_groups);
  in.palette = inputs.palette;
  in.x_label = text_or(s.x_label, "");
  in.y_label = text_or(s.y_label, "");
  in.color_hex = s.color_hex.value_or(0);
  in.gridlines = s.gridlines.value_or(false);
  in.show_text = s.show_text.value_or(false);
  in.show_regression = s.show_regression.value_or(false);
  in.regression_type = text_or(s.regression_type, "linear");
  in.margin = o.view.margin;
  return plot::scatter_render_default(in);
}

std::string styled_page(const All& o, const ScatterInputs& inputs) {
  const auto& s = o.style;
  plot::ScatterOptions so;
  so.title = o.title;
  so.x_label = text_or(s.x_label, "");
  so.y_label = text_or(s.y_label, "");
  so.hover_items = inputs.cards;
  so.x = inputs.points.x;
  so.y = inputs.points.y;
  // Non-empty categories win over `color_groups`; an empty list counts as absent. The default
  // route reads `color_groups` alone.
  so.groups = view(o.data.categories).empty() ? view(s.color_groups) : view(o.data.categories);
  so.labels = view(o.data.labels);
  so.color_values = view(s.color_values);
  so.symbols = view(s.symbols);
  so.palette = inputs.palette;
  so.symbol = text_or(s.symbol, "circle");
  so.regression_type = text_or(s.regression_type, "linear");
  so.point_size = s.point_size.value_or(5.0);
  so.stroke_width = s.stroke_width.value_or(1.0);
  so.width = s.width.value_or(plot::kScatterStylePageSize.width);
  so.height = s.height.value_or(plot::kScatterStylePageSize.height);
  so.color_hex = s.color_hex.value_or(0);
  so.color_low = s.color_low.value_or(0x6366F1);
  so.color_high = s.color_high.value_or(0xF43F5E);
  so.gridlines = s.gridlines.value_or(false);
  so.page_background = page_background_colour(o);
  so.view_margin = o.view.margin;
  so.style = plot::scatter_parse_variant(text_or(s.variant, "basic"));
  // The regression flag changes the basic style alone: `symbol` with `show_regression` and no
  // variant gives the regression style, while a different variant keeps its own.
  if (so.style == plot::ScatterStyle::Basic && s.show_regression.value_or(false))
    so.style = plot::ScatterStyle::Regression;
  return plot::scatter_render_variant(so);
}

}  // namespace

uint8_t draws_scatter_view(const All& o) {
  // The default renderer's SVG page and the styled scatter charts draw the
  // margin; the canvas page of many points leaves it to the page script.
  if (wants_styled_route(o)) return kDrawsMargin;
  const ScatterPoints points = scatter_points_of(o);
  // Complete pairs count: 12 x values beside 10 y values are compared as 10, and a count equal to
  // the limit still has the margin drawn.
  return std::min(points.x.size(), points.y.size()) <= plot::kScatterSvgLimit ? kDrawsMargin : 0;
}

std::string scatter_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const ScatterInputs inputs = scatter_inputs_of(o);
  return finish_chart_page(wants_styled_route(o) ? styled_page(o, inputs) : default_page(o, inputs), o);
}

// Skips the route test, so a `variant` or `symbol` in the options does not change the renderer.
// The temporary inputs live until the whole return expression is done, which covers the render.
std::string scatter_default_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  return finish_chart_page(default_page(o, scatter_inputs_of(o)), o); }

std::string build_scatter_chart_impl(std::string_view options_json) {
  return scatter_chart_page(read_command_options(options_json));
}

std::string scatter_default_impl(std::string_view options_json) {
  return scatter_default_page(read_command_options(options_json));
}

}  // namespace zq::charts
