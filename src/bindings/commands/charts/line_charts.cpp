#include "bindings/commands/charts/line_charts.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/area/area.hpp"
#include "plot/statistical/area/descriptor.hpp"
#include "plot/statistical/line/descriptor.hpp"
#include "plot/statistical/line/variant.hpp"
#include "plot/statistical/multiline/descriptor.hpp"
#include "plot/statistical/multiline/multiline.hpp"

namespace zq::charts {

namespace {

using plot::SeriesRecord;

// The rows of the multi-line and area charts. Rows past the last name are
// named as build_line names them ("S{i+1}"), and so are two rows or more
// given no names, so that a legend tells them apart; a lone row without a
// name stays unnamed (and gets no legend entry). Without `series` the flat
// `values` stand for one row, so a call with labels and values draws a line.
std::vector<SeriesRecord> named_rows(const All& o) {
  std::vector<std::vector<double>> single;
  std::span<const std::vector<double>> rows = view(o.data.series);
  if (!o.data.series && o.data.values) {
    single.push_back(*o.data.values);
    rows = single;
  }
  const std::span<const std::string> names = view(o.style.series_names);
  if (!names.empty() || rows.size() > 1) return plot::collect_label_value_records(rows, names, 0);
  std::vector<SeriesRecord> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(SeriesRecord{std::string(), row});
  return out;
}

// A line of one point is not drawn: say so rather than ask for data given.
void report_one_point(size_t points, std::string_view from, std::string_view mark = "a line") {
  if (points == 1) report_nothing_to_draw(too_few_message(mark, "two points", points, from));
}

std::span<const std::string> category_labels(const All& o) {
  return o.data.x_labels ? view(o.data.x_labels) : view(o.data.labels);
}

// What the multi-line and area commands read alike; owns the cards, the
// palette copy and the rows the options view borrows.
struct SeriesChartInputs {
  SeriesChartInputs(const All& all, plot::ChartSize size)
      : o(all), size(size), cards(hover_cards(all)), series(named_rows(all)) {}

  void fill(plot::SeriesChartOptions& v) {
    const auto& s = o.style;
    v.title = o.title;
    v.x_label = text_or(s.x_label, "");
    v.y_label = text_or(s.y_label, "");
    v.sort_order = text_or(s.sort_order, "none");
    v.hover_items = cards;
    v.labels = category_labels(o);
    v.series = series;
    v.palette = palette_or_global(o, palette_storage);
    v.width = s.width.value_or(size.width);
    v.height = s.height.value_or(size.height);
    v.gridlines = s.gridlines.value_or(false);
    v.view_margin = o.view.margin;
  }

  const All& o;
  plot::ChartSize size;
  std::vector<html::HoverItem> cards;
  std::vector<SeriesRecord> series;
  std::vector<uint32_t> palette_storage;
};

}  // namespace

std::string line_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  std::vector<SeriesRecord> series;
  if (o.data.series) series = plot::collect_label_value_records(*o.data.series, view(s.series_names), 0);

  plot::LineOptions l;
  l.style = plot::line_parse_variant(text_or(s.variant, "basic"));
  l.title = o.title;
  // Single-series mode: without `labels` the x_labels name the points, and
  // without `values` a `series` of exactly one row is the line.
  l.labels = o.data.labels ? view(o.data.labels) : view(o.data.x_labels);
  l.values = o.data.values ? view(o.data.values)
             : o.data.series && o.data.series->size() == 1 ? std::span<const double>(o.data.series->front())
                                                            : std::span<const double>();
  // The multi-series styles take the positional labels when no x_labels
  // are given, as the multi-line and area charts do.
  l.x_labels = category_labels(o);
  l.hover_items = cards;
  l.palette = palette_or_global(o, palette_storage);
  l.series = series;
  l.x_label = text_or(s.x_label, "");
  l.y_label = text_or(s.y_label, "");
  l.sort_order = text_or(s.sort_order, "none");
  l.legend_position = text_or(s.legend_position, "right");
  l.view_margin = o.view.margin;
  l.dash_pattern = text_or(s.dash_pattern, "auto");
  l.step_shape = s.step_shape ? std::string_view(*s.step_shape) : text_or(s.line_shape, "hv");
  l.spline_tension = s.spline_tension.value_or(0.5);
  l.fill_opacity = s.fill_opacity_f ? *s.fill_opacity_f : s.fill_opacity ? *s.fill_opacity / 100.0 : 0.3;
  l.stroke_width = s.stroke_width.value_or(2.0);
  l.gap_threshold = s.gap_threshold.value_or(std::numeric_limits<double>::quiet_NaN());
  l.spark_cols = s.spark_cols.value_or(3);
  l.width = s.width.value_or(plot::kBuildLine.size.width);
  l.height = s.height.value_or(plot::kBuildLine.size.height);
  l.color_hex = s.color_hex.value_or(0);
  l.marker_size = s.marker_size.value_or(4);
  l.spark_cell_h = s.spark_cell_h.value_or(60);
  l.spark_cell_w = s.spark_cell_w.value_or(220);
  l.gridlines = s.gridlines.value_or(false);
  l.show_points = s.show_points.value_or(false);
  l.stack_fill = s.stack_fill.value_or(false);
  std::string page = plot::line_render_variant(l);
  if (page.empty()) report_one_point(std::min(l.labels.size(), l.values.size()), "`labels` and `values`");
  if (page.empty() && !l.series.empty()) report_one_point(l.x_labels.size(), "`x_labels`");
  return finish_chart_page(std::move(page), o);
}

uint8_t draws_line_view(const All& o) {
  // The styles drawn in the line frame, the multi-line chart and the basic
  // line draw the margin; the sparkline grid leaves it to the page script.
  const uint8_t style = plot::line_parse_variant(text_or(o.style.variant, "basic"));
  return style == plot::kLineSparkline ? 0 : kDrawsMargin;
}

bool line_draws_gaps(const All& o) {
  return plot::line_parse_variant(text_or(o.style.variant, "basic")) == plot::kLineGapped;
}

std::string multiline_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  SeriesChartInputs in(o, plot::kBuildMultilineChart.size);
  plot::MultilineOptions m;
  in.fill(m);
  m.show_points = o.style.show_points.value_or(true);
  std::string page = plot::line_render_multiline(m);
  if (page.empty() && !m.series.empty()) report_one_point(m.labels.size(), "`labels`");
  return finish_chart_page(std::move(page), o);
}

std::string area_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  SeriesChartInputs in(o, plot::kBuildAreaChart.size);
  plot::AreaOptions a;
  in.fill(a);
  a.stacked = o.style.stacked.value_or(false);
  std::string page = plot::area_render(a);
  if (page.empty() && !a.series.empty()) report_one_point(a.labels.size(), "`labels`", "an area");
  return finish_chart_page(std::move(page), o);
}

std::string build_line_impl(std::string_view options_json) { return line_page(read_command_options(options_json)); }

std::string build_multiline_chart_impl(std::string_view options_json) {
  return multiline_chart_page(read_command_options(options_json));
}

std::string build_area_chart_impl(std::string_view options_json) {
  return area_chart_page(read_command_options(options_json));
}

}  // namespace zq::charts
