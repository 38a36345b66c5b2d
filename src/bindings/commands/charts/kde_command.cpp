/*
 * Draws density curves from labelled samples. The samples are read as keys and values, gathered
 * into named groups, and put with the styling options into one record, which is dispatched by
 * variant and finished. Too many bins or an opacity outside the byte range is brought back to the
 * limit instead of stopping the page.
 */
#include "bindings/commands/charts/kde_command.hpp"

#include <algorithm>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/keyed_samples.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/first_seen_groups.hpp"
#include "plot/statistical/kde/descriptor.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::charts {

namespace {

std::vector<plot::KdeGroup> kde_groups_of(const All& o) {
  // Kept in a local because its views may point into its own lists; it must live until the samples
  // are copied into groups.
  const KeyedSamples s = keyed_samples_of(o);
  std::vector<plot::KdeGroup> groups;
  // Samples without keys form one curve named "Series", even when there are no values.
  if (s.key_view.empty()) {
    groups.push_back({"Series", std::vector<double>(s.value_view.begin(), s.value_view.end())});
    return groups;
  }
  plot::FirstSeenGroups g = plot::group_first_seen(s.key_view, s.value_view, plot::NonFinite::Keep);
  groups.reserve(g.names.size());
  // Names and samples are parallel lists, moved out since `g` is not used again.
  for (size_t i = 0; i < g.names.size(); ++i) groups.push_back({std::move(g.names[i]), std::move(g.samples[i])});
  return groups;
}

}  // namespace

std::string kde_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& st = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;

  plot::KdeOptions k;
  k.title = o.title;
  k.x_title = text_or(st.x_label, "");
  k.y_title = text_or(st.y_label, "Density");
  k.sort_order = text_or(st.sort_order, "none");
  k.hover_items = cards;
  k.groups = kde_groups_of(o);
  k.palette = palette_or_global(o, snapshot);
  k.bandwidth = st.bandwidth.value_or(0.0);
  k.bins = st.bins.value_or(0);
  // Too many bins is reported and the page is still drawn, at the limit.
  if (k.bins > plot::kKdeMaxBins) {
    report_command_error("bins must be at most " + std::to_string(plot::kKdeMaxBins) + ", got " +
                         std::to_string(k.bins));
    k.bins = plot::kKdeMaxBins;
  }
  k.width = st.width.value_or(plot::kBuildKdeChart.size.width);
  k.height = st.height.value_or(plot::kBuildKdeChart.size.height);
  // Clamped, not cut to the low byte: 300 is fully opaque rather than 44.
  k.fill_alpha = static_cast<uint8_t>(std::clamp<int32_t>(st.fill_opacity.value_or(50), 0, 255));
  k.gridlines = st.gridlines.value_or(false);
  k.filled = st.filled.value_or(true);
  k.style = plot::parse_kde_variant(text_or(st.variant, "basic"));
  return finish_chart_page(plot::dispatch_kde_style(k), o);
}

std::string build_kde_chart_impl(std::string_view options_json) { return kde_chart_page(read_command_options(options_json)); }

}  // namespace zq::charts
