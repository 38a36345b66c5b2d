/*
 * Builds a ridgeline page from chart options: the JSON text is read into a record, the samples are
 * brought into parallel key and value lists, and the drawn page goes through the finisher. The
 * cards, samples, palette storage and substitute labels are locals that stay alive until the page
 * has been rendered.
 */
#include "bindings/commands/charts/ridgeline_command.hpp"

#include <string>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/keyed_samples.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/ridgeline/descriptor.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::charts {

// The page style scope is a named local so that it spans both rendering and finishing; an unnamed
// one would end at once.
std::string ridgeline_chart_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& st = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  // A list of lists as `values` arrives as rows: row r is category r.
  const KeyedSamples samples = keyed_samples_of(o);
  std::vector<uint32_t> snapshot;

  plot::RidgelineOptions r;
  r.title = o.title;
  r.x_label = text_or(st.x_label, "");
  r.y_label = text_or(st.y_label, "");
  r.sort_order = text_or(st.sort_order, "none");
  r.hover_items = cards;
  r.values = samples.value_view;
  r.labels = samples.key_view;
  // Values without any key list draw one ridge, as the density chart does,
  // rather than an empty page.
  std::vector<std::string> one_series;
  // Labels pair with values by index, so 40 values without keys get 40 copies of "Series" and fall
  // into one category.
  if (r.labels.empty() && !r.values.empty()) {
    one_series.assign(r.values.size(), "Series");
    r.labels = one_series;
  }
  r.palette = palette_or_global(o, snapshot);
  r.overlap = st.overlap.value_or(0.5);
  r.bandwidth = st.bandwidth.value_or(0.0);
  r.width = st.width.value_or(plot::kBuildRidgelineChart.size.width);
  r.height = st.height.value_or(plot::kBuildRidgelineChart.size.height);
  r.gridlines = st.gridlines.value_or(false);
  r.style = plot::parse_ridgeline_variant(text_or(st.variant, "basic"));
  return finish_chart_page(plot::dispatch_ridgeline_style(r), o);
}

std::string build_ridgeline_chart_impl(std::string_view options_json) { return ridgeline_chart_page(read_command_options(options_json)); }

}  // namespace zq::charts
