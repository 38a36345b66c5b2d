/*
 * Draws the two before/after charts, slope and dumbbell, from a pair of value lists. Both commands
 * take the same path: read the JSON into the options record, open the page style scope, pick the
 * two columns, fill the renderer's options, render and finish. They share the column choice and
 * differ in their keys, default names and the options they pass on. The columns are spans, so the
 * options record must outlive the render.
 */
#include "bindings/commands/charts/slope_dumbbell_commands.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/dumbbell/descriptor.hpp"
#include "plot/statistical/dumbbell/options.hpp"
#include "plot/statistical/slope/descriptor.hpp"
#include "plot/statistical/slope/options.hpp"

namespace zq::charts {

namespace {

// The two value lists of a before/after chart: the family's own keys, or a
// `series` of exactly two rows when both keys are absent.
struct TwoColumns {
  std::span<const double> first;
  std::span<const double> second;
};
// A `series` of rows 1, 2 and 3, 4 gives first = 1, 2 and second = 3, 4. One family key being
// present is enough to turn this off, and a `series` of three rows is not split.
TwoColumns two_columns(const All& o, const std::optional<std::vector<double>>& first,
                       const std::optional<std::vector<double>>& second) {
  if (!first && !second && o.data.series && o.data.series->size() == 2)
    return {(*o.data.series)[0], (*o.data.series)[1]};
  return {view(first), view(second)};
}

}  // namespace

// Reads `left` and `right`. Cards and palette storage are locals declared ahead of the options
// that take them, and live until the page is finished.
std::string slope_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  const TwoColumns columns = two_columns(o, o.data.left, o.data.right);
  plot::SlopeOptions f;
  f.title = o.title;
  f.sort_order = text_or(s.sort_order, "none");
  f.hover_items = cards;
  f.labels = view(o.data.labels);
  f.left_values = columns.first;
  f.right_values = columns.second;
  f.left_label = text_or(s.left_label, "Before");
  f.right_label = text_or(s.right_label, "After");
  f.palette = palette_or_global(o, palette_storage);
  // The braces accept a widening conversion but no narrowing one, so the size reaches sat_sum
  // unaltered.
  f.width = plot::sat_sum(int64_t{s.width.value_or(plot::kBuildSlope.size.width)});
  f.height = plot::sat_sum(int64_t{s.height.value_or(plot::kBuildSlope.size.height)});
  f.style = plot::slope_parse_variant(text_or(s.variant, "basic"));
  // Text is shown unless the options turn it off.
  f.show_text = s.show_text.value_or(true);
  return finish_chart_page(plot::slope_render_variant(f), o);
}

// Works like slope_page on `start` and `end`, and also passes on axis labels, gridlines (off
// unless asked for) and the view margin.
std::string dumbbell_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  const TwoColumns columns = two_columns(o, o.data.start, o.data.end);
  plot::DumbbellOptions f;
  f.title = o.title;
  f.start_name = text_or(s.series_name_start, "Start");
  f.end_name = text_or(s.series_name_end, "End");
  f.x_label = text_or(s.x_label, "");
  f.y_label = text_or(s.y_label, "");
  f.sort_order = text_or(s.sort_order, "none");
  f.hover_items = cards;
  f.labels = view(o.data.labels);
  f.start_values = columns.first;
  f.end_values = columns.second;
  f.palette = palette_or_global(o, palette_storage);
  f.width = plot::sat_sum(int64_t{s.width.value_or(plot::kBuildDumbbell.size.width)});
  f.height = plot::sat_sum(int64_t{s.height.value_or(plot::kBuildDumbbell.size.height)});
  f.style = plot::dumbbell_parse_variant(text_or(s.variant, "basic"));
  f.gridlines = s.gridlines.value_or(false);
  f.view_margin = o.view.margin;
  return finish_chart_page(plot::dumbbell_render_variant(f), o);
}

std::string build_slope_impl(std::string_view options_json) { return slope_page(read_command_options(options_json)); }

std::string build_dumbbell_impl(std::string_view options_json) {
  return dumbbell_page(read_command_options(options_json));
}

}  // namespace zq::charts
