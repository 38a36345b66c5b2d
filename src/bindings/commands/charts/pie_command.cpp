/*
 * Draws the general pie, plain pie and donut commands through one shared function. Each entry
 * point reads its options and passes a command kind and a builder, whose size serves when no width
 * or height is given. pie_command fills the common options, adds those of its kind, reports
 * unusable shares and wraps the rendered SVG in a page. draws_pie_view separately tells which view
 * changes the renderer draws for given options.
 */
#include "bindings/commands/charts/pie_command.hpp"

#include <algorithm>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/pie/descriptor.hpp"
#include "plot/statistical/pie/renderers.hpp"

namespace zq::charts {

namespace {

enum class PieCommand { General, Pie, Donut };

// Keeps the hole's ratio between 0 and 0.9, so a ring is always left to draw: 1.2 becomes 0.9 and
// -0.1 becomes 0.
double clamp_hole(double ratio) { return std::clamp(ratio, 0.0, 0.9); }

// Slices that add up to nothing are named; with no slices at all the
// family's usual needs stand.
void report_empty_pie(const plot::PieOptions& r) {
  // Labels and values pair up by position, so extras in the longer list do not count.
  const size_t n = std::min(r.labels.size(), r.values.size());
  double total = 0;
  for (size_t i = 0; i < n; ++i) total += r.values[i];
  // Two values of 0 get the message with the total; no slices, or a positive total, get the
  // general one.
  if (n == 0 || total > 0)
    report_nothing_to_draw();
  else
    report_nothing_to_draw("a pie needs slices whose total is above 0; the " + std::to_string(n) +
                           " `values` add up to " + text::plain_decimal(total));
}

// `which` decides the options that are honoured: the general pie reads all of them, while the
// plain pie ignores `variant` and `inner_radius_ratio`, and the donut ignores `variant`.
std::string pie_command(const All& o, PieCommand which, const plot::ChartBuilder& builder) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const auto& d = o.data;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const std::span<const uint32_t> palette = palette_or_global(o, snapshot);
  plot::PieOptions r;
  r.title = o.title;
  r.labels = view(d.labels);
  r.values = view(d.values);
  r.sort_order = text_or(s.sort_order, "none");
  // The order asked of the finished chart travels beside the `sort_order` option and does not
  // overwrite it.
  r.view_order = o.view.sort_order;
  r.hover_items = cards;
  r.palette = palette;
  r.pull = view(s.pull);
  r.min_label_frac = s.min_label_frac.value_or(0.04);
  r.width = s.width.value_or(builder.size.width);
  r.height = s.height.value_or(builder.size.height);
  r.show_pct = s.show_pct.value_or(true);
  r.page_background = page_background_colour(o);
  switch (which) {
    case PieCommand::General:
      r.series = view(d.series);
      r.subplot_titles = view(s.subplot_titles);
      r.center_text = text_or(s.center_text, "");
      r.center_subtext = text_or(s.center_subtext, "");
      r.secondary_values = view(s.secondary_values);
      r.secondary_labels = view(s.secondary_labels);
      r.pattern = text_or(s.pattern, "");
      // No hole unless asked for, whereas the donut starts from 0.55.
      r.inner_radius_ratio = clamp_hole(s.inner_radius_ratio.value_or(0.0));
      r.subplot_cols = s.subplot_cols.value_or(0);
      r.style = plot::pie_parse_variant(text_or(s.variant, "basic"));
      r.proportional = s.proportional.value_or(false);
      break;
    case PieCommand::Pie: r.style = plot::PieStyle::Basic; break;
    case PieCommand::Donut:
      r.inner_radius_ratio = clamp_hole(s.inner_radius_ratio.value_or(0.55));
      r.style = plot::PieStyle::Donut;
      break;
  }
  // A share below 0 has no angle: drawn by the same formulas it would
  // shrink the others' total and read as a wedge.
  const std::string_view needs =
      which == PieCommand::Donut ? "a donut needs shares of 0 or more" : "a pie needs shares of 0 or more";
  // Comes before rendering so that the shares are reported as the caller gave them.
  report_below_zero(r.labels, r.values, needs);
  // Each pie of a series' row, likewise.
  for (size_t row = 0; row < r.series.size(); ++row)
    report_below_zero(r.labels, r.series[row], needs, "`series[" + std::to_string(row) + "]`");
  // Rendered apart from the page so that an empty drawing can be noticed and explained before it
  // is wrapped.
  const std::string svg = plot::pie_render_svg(r);
  if (svg.empty()) report_empty_pie(r);
  return finish_chart_page(plot::pie_page_around(r, svg), o);
}

}  // namespace

// Reads the variant with the same "basic" default as the general command; the two must stay alike,
// or the answer would not fit the drawing. 0 means the renderer draws none of the view's changes.
uint8_t draws_pie_view(const All& o) {
  // The grid and ring styles lay their slices out cell by cell and ring by
  // ring, which one order does not say; a grid without series is one pie.
  const plot::PieStyle style = plot::pie_parse_variant(text_or(o.style.variant, "basic"));
  switch (style) {
    case plot::PieStyle::Nested: return 0;
    case plot::PieStyle::Subplots:
    // With series present there are several pies and no order is drawn; without them the single
    // pie can be ordered.
    case plot::PieStyle::Proportional: return view(o.data.series).empty() ? kDrawsOrder : 0;
    default: return kDrawsOrder;
  }
}

// The record versions take options already read; the build_ functions below only add the reading
// of the JSON text.
std::string pie_page(const All& o) { return pie_command(o, PieCommand::General, plot::kBuildPie); }
std::string pie_chart_page(const All& o) { return pie_command(o, PieCommand::Pie, plot::kBuildPieChart); }
std::string donut_chart_page(const All& o) { return pie_command(o, PieCommand::Donut, plot::kBuildDonutChart); }
std::string build_pie_impl(std::string_view options_json) { return pie_page(read_command_options(options_json)); }
std::string build_pie_chart_impl(std::string_view options_json) {
  return pie_chart_page(read_command_options(options_json));
}
std::string build_donut_chart_impl(std::string_view options_json) {
  return donut_chart_page(read_command_options(options_json));
}

}  // namespace zq::charts
