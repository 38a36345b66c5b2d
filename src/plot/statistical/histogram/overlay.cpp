/*
 * Draws one or more samples as translucent bars on shared bins and one baseline, so that their
 * shapes can be compared. Labelled groups, a second sample or a lone first sample are all reduced
 * to the same two lists, the series and their non-empty cells, and one loop draws from these. The
 * edges are fixed before counting, and the largest cell sets the count axis before the bars are
 * scaled to it.
 */
#include <algorithm>
#include <vector>

#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

namespace {

// One drawn series: its legend name and colour; its bars are the cells of
// its series number.
struct OverlaySeries {
  // A view into `groups.names` or the option texts, so both must outlive the series list.
  std::string_view name;
  uint32_t colour;
};

// Keeps the order of the bins and drops zeros: counts {3, 0, 2} for series 1 append the cells {0,
// 1, 3} and {2, 1, 2}.
void append_cells(std::vector<HistogramCell>& cells, size_t series, std::span<const uint64_t> counts) {
  for (size_t b = 0; b < counts.size(); ++b)
    if (counts[b] != 0) cells.push_back({b, series, counts[b]});
}

}  // namespace

std::string histogram_render_overlay(const HistogramOptions& o) {
  if (o.values.empty()) return {};
  ValueRange range = histogram_value_range(o.values);
  if (!range.finite()) return {};
  const bool by_label = !o.group_labels.empty();
  // The shared edges span every sample drawn, so no value of the second
  // sample lands in a bin whose range excludes it; the bin count still
  // comes from the first sample.
  if (!by_label && o.overlay_values) range = histogram_widen_finite(range, *o.overlay_values);
  const uint64_t n = histogram_bin_count(o.bins, o.values.size());
  const std::vector<double> edges = histogram_display_edges(range, n);

  HistogramGroups groups;  // the label series' names, viewed by `series`
  std::vector<OverlaySeries> series;
  std::vector<HistogramCell> cells;  // series by series, bins in order; empty bins left out
  // Labels win over a second sample: with both given, `overlay_values` is neither counted nor
  // allowed to widen the range.
  if (by_label) {
    groups = histogram_group_by_label(o.group_labels, o.values.size());
    for (size_t g = 0; g < groups.names.size(); ++g) series.push_back({groups.names[g], palette_colour(o.palette, g)});
    // Group-major order matches what `append_cells` builds in the other branches, so a later
    // series is painted over the earlier ones in all three cases.
    cells = histogram_cells(o.values, groups.group_of, groups.names.size(), edges, CellOrder::GroupMajor);
  } else if (o.overlay_values) {
    series.push_back({o.first_series_name.value_or("A"), o.bar_colour});
    series.push_back({o.second_series_name.value_or("B"), o.overlay_colour});
    append_cells(cells, 0, histogram_count_in_edges(o.values, edges).counts);
    append_cells(cells, 1, histogram_count_in_edges(*o.overlay_values, edges).counts);
  } else {
    series.push_back({o.first_series_name.value_or(""), o.bar_colour});
    append_cells(cells, 0, histogram_count_in_edges(o.values, edges).counts);
  }

  // Bars overlap from one base instead of stacking, so the largest single cell is enough to size
  // the axis, not the sum over a bin.
  uint64_t most = 1;
  for (const HistogramCell& cell : cells) most = std::max(most, cell.count);
  const ValueAxis counts = histogram_count_axis(static_cast<double>(most), 52);
  const double top = histogram_axis_top(counts);
  // Settled before the canvas is made, because the room on the right (140 or 20) depends on it. A
  // lone series gets a legend when a first name was given, even an empty one.
  const bool legend = series.size() >= 2 || o.first_series_name.has_value();

  ChartCanvas c = histogram_canvas(o, {56, 40, legend ? 140 : 20, 50});
  // Room for the bars drawn: one per non-empty cell.
  histogram_open(c, o, cells.size() * 360 + 16048);
  svg_write_y_count_ticks(c, counts, o.gridlines);
  histogram_axes_and_titles(c, o);

  const HistogramEdgeAxis along = histogram_edges_below(c, edges);
  const int32_t bar_w = histogram_bar_width(along.slot, o.bar_gap);
  const int32_t base = sat_sum(int64_t{c.plot_height} + 40);
  // With three or more layers the bars are made fainter, so that those beneath still show through.
  const std::string_view opacity = series.size() <= 2 ? "0.55" : "0.45";
  {
    MarkWriter w(c.out);
    for (const HistogramCell& cell : cells) {
      const size_t s = cell.group, b = cell.bin;
      const OverlaySeries& ser = series[s];
      const uint64_t count = cell.count;
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(count), top);
      // Folds series and bin into one index that differs between series: with n = 10, bin 3 of
      // series 1 gives 13. The clamp to INT64_MAX comes before the cast, which could otherwise
      // turn negative.
      w.lit("<rect data-idx=\"").i32(sat_sum(static_cast<int64_t>(std::min<uint64_t>(s * n + b, INT64_MAX))));
      w.lit("\" data-series=\"").i32(static_cast<int32_t>(std::min<size_t>(s, INT32_MAX))).lit("\" data-lbl=\"");
      // The name can be of any length, so it is written before the piece of fixed room is begun.
      w.xml(ser.name);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_lit(p, "\" data-kv-Range=\"");
      p = put_bin_range(p, edges[b], edges[b + 1]);
      p = put_lit(p, "\" data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(count));
      p = put_lit(p, "\"");
      p = put_rect_box(p, along.at(b, 56), sat_sum(int64_t{base} - h), bar_w, h);
      p = put_lit(p, " fill=\"#");
      p = put_hex6(p, ser.colour);
      p = put_lit(p, "\" fill-opacity=\"");
      p = put_text(p, opacity);
      p = put_lit(p, "\" stroke=\"#");
      p = put_hex6(p, ser.colour);
      p = put_lit(p, "\" stroke-opacity=\"0.9\" stroke-width=\"1\"/>");
      w.end(p);
    }
    histogram_write_edge_ticks_below(w, c, along, edges);
  }
  if (legend) {
    std::vector<std::string_view> names(series.size());
    std::vector<uint32_t> colours(series.size());
    for (size_t s = 0; s < series.size(); ++s) {
      names[s] = series[s].name;
      colours[s] = series[s].colour;
    }
    // The column ends above the x ticks' row.
    svg_write_legend_column(c.out, names, colours, sat_sum(int64_t{c.width} - 130), 46, 22, 18, c.width,
                            sat_sum(int64_t{c.plot_top} + c.plot_height + 4));
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
