/*
 * Draws the basic bar, horizontal bar and line charts from an options record. The text entries
 * read their JSON into that record and pass it to the page functions, which fill a plot input with
 * views into the record and into locals, render it, and hand the page to a finisher. The `plot`
 * and LiveStream entries work on text instead and hand the line and default scatter commands on as
 * callbacks.
 */
#include "bindings/commands/charts/basic_charts.hpp"

#include <algorithm>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "bindings/commands/charts/plot_command.hpp"
#include "html/hover.hpp"
#include "plot/default/bar.hpp"
#include "plot/default/descriptor.hpp"
#include "plot/default/line.hpp"

namespace zq::charts {

namespace {

// Shared body of both bar commands: `hbar` picks the default size, forces the bars to lie down and
// selects the finisher.
std::string bar_command(const All& o, bool hbar) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // Must outlive the render, since `palette` may be a view into it; the same holds for `cards`.
  std::vector<uint32_t> palette_snapshot;
  const std::span<const uint32_t> palette = palette_or_global(o, palette_snapshot);
  plot::BarInput in;
  in.title = o.title;
  in.labels = view(o.data.labels);
  in.values = view(o.data.values);
  const plot::ChartSize size = hbar ? plot::kBuildHbar.size : plot::kBuildBarChart.size;
  in.width = s.width.value_or(size.width);
  in.height = s.height.value_or(size.height);
  in.hover_items = cards;
  in.orientation = hbar || o.view.flipped || chart_options_is_horizontal(o) ? 'h' : 'v';
  in.color_groups = view(s.color_groups);
  in.show_text = s.show_text.value_or(false);
  in.x_label = text_or(s.x_label, "");
  in.y_label = text_or(s.y_label, "");
  in.palette = palette;
  in.color_hex = s.color_hex.value_or(0);
  in.gridlines = s.gridlines.value_or(false);
  // A view's order wins over the style's; with neither given the order is "none".
  in.sort_order = o.view.sort_order.empty() ? text_or(s.sort_order, "none") : std::string_view(o.view.sort_order);
  in.gap = o.view.bar_gap.value_or(-1);
  in.margin = o.view.margin;
  std::string page = plot::bar_render_default(in);
  // The bar chart has already followed the orientation option above, so its page must not be
  // turned again. An hbar lies down whatever that option says, and leaves the option to the
  // finisher.
  return hbar ? finish_chart_page(std::move(page), o) : finish_chart_page_fixed_orientation(std::move(page), o);
}

}  // namespace

std::string bar_chart_page(const All& o) { return bar_command(o, false); }
std::string hbar_page(const All& o) { return bar_command(o, true); }

// The empty function selects the `labels` option, so the count of 0 is never used as a number of
// points.
std::string line_chart_page(const All& o) { return line_chart_page_made_labels(o, 0, {}); }

std::string line_chart_page_made_labels(const All& o, size_t label_count, std::function<std::string(size_t)> label_of) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  plot::LineInput in;
  in.title = o.title;
  in.labels = view(o.data.labels);
  in.values = view(o.data.values);
  // From here on only `in.label_of` may be tested, as the parameter has been moved from.
  in.label_of = std::move(label_of);
  in.label_count = label_count;
  in.width = s.width.value_or(plot::kBuildLineChart.size.width);
  in.height = s.height.value_or(plot::kBuildLineChart.size.height);
  in.hover_items = cards;
  in.color = s.color_hex.value_or(0x6366F1);
  in.x_label = text_or(s.x_label, "");
  in.y_label = text_or(s.y_label, "");
  in.gridlines = s.gridlines.value_or(false);
  in.show_points = s.show_points.value_or(true);
  in.sort_order = text_or(s.sort_order, "none");
  in.margin = o.view.margin;
  std::string page = plot::line_render_default(in);
  // A point needs both a label and a value: three labels with one value make 1 point, which gets
  // its own message if the page came out empty. Zero points are not reported here.
  const size_t points = std::min(in.label_of ? in.label_count : in.labels.size(), in.values.size());
  if (page.empty() && points == 1)
    report_nothing_to_draw(too_few_message("a line", "two points", points, "`labels` and `values`"));
  return finish_chart_page(std::move(page), o);
}

std::string build_bar_chart_impl(std::string_view options_json) {
  return bar_chart_page(read_command_options(options_json));
}
std::string build_hbar_impl(std::string_view options_json) { return hbar_page(read_command_options(options_json)); }
std::string build_line_chart_impl(std::string_view options_json) {
  return line_chart_page(read_command_options(options_json));
}
std::string plot_impl(std::string_view input_json) {
  return plot_impl_with(input_json, build_line_chart_impl, scatter_default_impl);
}

std::string live_stream_render_impl(std::string_view input_json) {
  return live_stream_render_with(input_json, build_line_chart_impl, scatter_default_impl);
}

}  // namespace zq::charts
