#include "bindings/commands/charts/heatmap_command.hpp"

#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/heatmap/descriptor.hpp"
#include "plot/statistical/heatmap/options.hpp"

namespace zq::charts {

namespace {

// A positional 2-D `values` arrives as `series`: row i gives the cells of row
// i. Too few rows, or a row shorter than the column count, gives no matrix
// (no page), as a short flat list does; surplus rows and entries are ignored.
std::vector<double> matrix_from_rows(const std::vector<std::vector<double>>& rows, size_t R, size_t C) {
  if (R == 0 || C == 0 || rows.size() < R) return {};
  for (size_t i = 0; i < R; ++i)
    if (rows[i].size() < C) return {};
  std::vector<double> m;
  m.reserve(R * C);  // bounded by the rows' own entries, checked above
  for (size_t i = 0; i < R; ++i) m.insert(m.end(), rows[i].begin(), rows[i].begin() + static_cast<ptrdiff_t>(C));
  return m;
}

}  // namespace

std::string heatmap_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  plot::HeatmapOptions r;
  r.title = o.title;
  r.hover_items = cards;
  r.labels = view(o.data.labels);
  r.col_labels = view(s.col_labels);
  std::vector<double> from_rows;
  if (o.data.values) {
    r.matrix = *o.data.values;
  } else if (o.data.series) {
    const size_t cols = r.col_labels.empty() ? r.labels.size() : r.col_labels.size();
    from_rows = matrix_from_rows(*o.data.series, r.labels.size(), cols);
    r.matrix = from_rows;
  }
  r.palette = palette_or_global(o, snapshot);
  r.col_weights = view(s.widths);
  r.row_weights = view(s.ranges);
  r.colorscale = text_or(s.colorscale, "");
  r.colorbar_position = text_or(s.colorbar_position, "right");
  const int32_t bins = s.bins.value_or(0);
  r.bins = bins > 0 ? static_cast<uint64_t>(bins) : 0;
  r.width = s.width.value_or(plot::kBuildHeatmap.size.width);
  r.height = s.height.value_or(plot::kBuildHeatmap.size.height);
  r.color_low = s.color_low.value_or(0x6366F1);
  r.color_mid = s.color_mid.value_or(0xFAFBFC);
  r.color_high = s.color_high.value_or(0xF43F5E);
  r.style = plot::heatmap_parse_variant(text_or(s.variant, ""));
  r.show_values = s.show_values.value_or(true);
  return finish_chart_page(plot::heatmap_render_variant(r), o);
}

std::string build_heatmap_impl(std::string_view options_json) { return heatmap_page(read_command_options(options_json)); }

}  // namespace zq::charts
