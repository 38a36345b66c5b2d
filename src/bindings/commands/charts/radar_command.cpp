/*
 * Draws a radar chart page from an options record, or from JSON text read into one. It gathers the
 * options into a plot::RadarOptions, checks the vertex count against a limit, lets the chosen
 * variant draw and passes the result to the finisher. The series entries are views into the
 * record, which therefore has to outlive the drawing.
 */
#include "bindings/commands/charts/radar_command.hpp"

#include <algorithm>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/descriptor.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::charts {

namespace {

// The series lists: `series`, else a flat `values` list as one series.
// Every list is drawn; lists past the last name have an empty name.
std::vector<plot::RadarSeries> radar_series_of(const All& o) {
  const auto names = view(o.style.series_names);
  std::vector<plot::RadarSeries> out;
  auto add = [&](std::span<const double> values) {
    const size_t i = out.size();
    out.push_back({i < names.size() ? std::string_view(names[i]) : std::string_view(), values});
  };
  // A `series` that is present but empty still wins over `values` and gives no series.
  if (o.data.series) {
    out.reserve(o.data.series->size());
    // The loop takes a reference because `add` keeps only a span; a copy would be gone after each
    // turn.
    for (const std::vector<double>& values : *o.data.series) add(values);
  } else if (o.data.values) {
    add(*o.data.values);
  }
  return out;
}

// Out-of-range alphas are clamped, not cut to their low byte (256 would be
// a transparent fill).
uint8_t fill_alpha_of(const All& o) {
  // The scale is 0 to 255, not a percentage: unset gives 50, -1 gives 0 and 300 gives 255.
  return static_cast<uint8_t>(std::clamp<int32_t>(o.style.fill_opacity.value_or(50), 0, 255));
}

}  // namespace

std::string radar_chart_page(const All& o) {
  // Held in a named variable so that the style lasts through both drawing and finishing.
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const std::vector<plot::RadarSeries> series = radar_series_of(o);
  plot::RadarOptions r;
  r.title = o.title;
  r.hover_items = cards;
  // `axes` replaces `labels` whenever it is present, even if empty.
  r.axes = o.data.axes ? view(o.data.axes) : view(o.data.labels);
  r.series = series;
  r.colors = palette_or_global(o, snapshot);
  r.width = s.width.value_or(plot::kBuildRadarChart.size.width);
  r.height = s.height.value_or(plot::kBuildRadarChart.size.height);
  r.fill_alpha = fill_alpha_of(o);
  r.variant = plot::parse_radar_variant(text_or(s.variant, "basic"));
  const uint64_t vertices = plot::radar_vertex_count(r);
  // Checked ahead of the drawing; a count equal to the limit passes.
  if (vertices > plot::kRadarMaxVertices)
    report_command_error("a radar of " + std::to_string(r.axes.size()) + " axes and " +
                         std::to_string(series.size()) + " series has more than " +
                         std::to_string(plot::kRadarMaxVertices) + " vertices");
  std::string page = plot::dispatch_radar_style(r);
  // Speaks up only for one or two axes with at least one series. An empty page without series or
  // axes goes on to the finisher with no message from here.
  if (page.empty() && !series.empty() && !r.axes.empty() && r.axes.size() < 3)
    report_nothing_to_draw(too_few_message("a radar", "three axes", r.axes.size(), o.data.axes ? "`axes`" : "`labels`"));
  return finish_chart_page(std::move(page), o);
}

std::string build_radar_chart_impl(std::string_view options_json) {
  return radar_chart_page(read_command_options(options_json));
}

}  // namespace zq::charts
