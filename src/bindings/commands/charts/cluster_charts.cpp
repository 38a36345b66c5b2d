/*
 * Turns a chart option record into a k-means or DBSCAN page. Each page function copies the record
 * into the option struct of its plot, puts a default where an option is absent, renders, and hands
 * the page to finish for background and axes. The _impl functions only parse first, through
 * read_command_options, so an open diagnostics scope learns of unreadable text.
 */
#include "bindings/commands/charts/cluster_charts.hpp"

#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "html/page_edits.hpp"
#include "plot/default/cluster_charts.hpp"
#include "plot/default/cluster_descriptor.hpp"

namespace zq::charts {

namespace {

// `background` when present (dropped when empty, with no fall back), else
// `bg_color`; then the hidden axes.
std::string finish(std::string page, const All& o) {
  const auto& s = o.style;
  std::optional<std::string_view> bg;
  if (s.background) {
    if (!s.background->empty()) bg = *s.background;
  } else if (s.bg_color && !s.bg_color->empty()) {
    bg = *s.bg_color;
  }
  // The options say "hide" and the callee takes "show", hence the negation: an absent no_x_axis
  // becomes true and the axis stays.
  return html::page_apply_background_and_axes(std::move(page), bg, !s.no_x_axis.value_or(false),
                                              !s.no_y_axis.value_or(false));
}

}  // namespace

std::string kmeans_chart_page(const All& o) {
  const auto& s = o.style;
  // Lives until the render has returned, in case the palette set below refers to its storage.
  std::vector<uint32_t> snapshot;
  plot::KMeansChartOptions k;
  k.title = o.title;
  k.x_label = text_or(s.x_label, "");
  k.y_label = text_or(s.y_label, "");
  k.x = view(o.data.x_values);
  k.y = view(o.data.y_values);
  k.palette = palette_or_global(o, snapshot);
  k.k = s.k.value_or(3);
  k.max_iter = s.max_iter.value_or(300);
  k.width = s.width.value_or(plot::kBuildKmeansChart.size.width);
  k.height = s.height.value_or(plot::kBuildKmeansChart.size.height);
  k.gridlines = s.gridlines.value_or(false);
  // Reported only when both coordinate lists hold points, so that a chart without data keeps its
  // usual message. The report does not stop the command: the render below still runs.
  if (k.k == 0 && !k.x.empty() && !k.y.empty()) report_nothing_to_draw("`k` must be at least 1, got 0");
  return finish(plot::render_kmeans_chart(k), o);
}

std::string dbscan_chart_page(const All& o) {
  const auto& s = o.style;
  std::vector<uint32_t> snapshot;
  plot::DbscanChartOptions d;
  d.title = o.title;
  d.x = view(o.data.x_values);
  d.y = view(o.data.y_values);
  d.eps = s.eps.value_or(0.5);
  d.min_samples = s.min_samples.value_or(5);
  d.normalize = s.normalize.value_or(false);
  d.x_label = text_or(s.x_label, "");
  d.y_label = text_or(s.y_label, "");
  d.width = s.width.value_or(plot::kBuildDbscanChart.size.width);
  d.height = s.height.value_or(plot::kBuildDbscanChart.size.height);
  d.gridlines = s.gridlines.value_or(false);
  d.palette = palette_or_global(o, snapshot);
  return finish(plot::dbscan_chart_render(d), o);
}

std::string build_kmeans_chart_impl(std::string_view options_json) {
  return kmeans_chart_page(read_command_options(options_json));
}

std::string build_dbscan_chart_impl(std::string_view options_json) {
  return dbscan_chart_page(read_command_options(options_json));
}

}  // namespace zq::charts
