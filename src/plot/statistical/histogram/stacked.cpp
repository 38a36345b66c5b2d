/*
 * Draws one bar per bin, built from a segment for each group with values in it. The bins come from
 * the whole sample and the cells are then counted per group into those same edges. Bin totals size
 * the axis, and the loop piles segments up by a running pixel height.
 */
#include <algorithm>
#include <vector>

#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

std::string histogram_render_stacked(const HistogramOptions& o) {
  if (o.values.empty()) return {};
  const HistogramGroups groups = histogram_group_by_label(o.group_labels, o.values.size());
  const HistogramBins bins = histogram_page_bins(o.values, o.bins);
  if (bins.edges.size() < 2) return {};
  const size_t n = bins.size();
  // The drawing loop relies on bin-major order: it restarts the pile whenever the bin changes, so
  // segments of one bin must be consecutive.
  const std::vector<HistogramCell> segments =
      histogram_cells(o.values, groups.group_of, groups.names.size(), bins.edges, CellOrder::BinMajor);
  std::vector<uint64_t> totals(n, 0);
  for (const HistogramCell& s : segments) totals[s.bin] += s.count;
  // The axis has to hold a whole pile, so the largest bin total counts here, not the largest
  // segment.
  uint64_t most = 1;
  for (uint64_t t : totals) most = std::max(most, t);
  const ValueAxis counts = histogram_count_axis(static_cast<double>(most), 48);
  const double top = histogram_axis_top(counts);

  ChartCanvas c = histogram_canvas(o, {52, 36, 130, 46});
  histogram_open(c, o, n * 320 + 16048);
  svg_write_y_count_ticks(c, counts, o.gridlines);
  histogram_axes_and_titles(c, o);

  const HistogramEdgeAxis edges = histogram_edges_below(c, bins.edges);
  const int32_t bar_w = histogram_bar_width(edges.slot, o.bar_gap);
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  {
    MarkWriter w(c.out);
    // No real bin has this number, so the first segment starts a new pile like any other change of
    // bin.
    uint64_t bin = UINT64_MAX;
    int64_t stacked = 0;
    for (const HistogramCell& s : segments) {
      if (s.bin != bin) {
        bin = s.bin;
        stacked = 0;
      }
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(s.count), top);
      // Adds up the pixel heights already drawn, not the counts, so segments meet without gap or
      // overlap. With the base at 336, heights 30 and 20 start at y 306 and 286.
      stacked += h;
      w.lit("<rect data-idx=\"").i32(sat_sum(static_cast<int64_t>(s.bin)));
      w.lit("\" data-series=\"").i32(sat_sum(static_cast<int64_t>(std::min<size_t>(s.group, INT32_MAX))));
      w.lit("\" data-lbl=\"").xml(groups.names[s.group]);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_lit(p, "\" data-kv-Range=\"");
      p = put_bin_range(p, bins.edges[s.bin], bins.edges[s.bin + 1]);
      p = put_lit(p, "\" data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(s.count));
      p = put_lit(p, "\"");
      p = put_rect_box(p, edges.at(s.bin, 52), sat_sum(int64_t{base} - stacked), bar_w, h);
      p = put_lit(p, " fill=\"#");
      p = put_hex6(p, palette_colour(o.palette, s.group));
      p = put_lit(p, "\" fill-opacity=\"0.85\" stroke=\"#fff\" stroke-width=\"0.4\"/>");
      w.end(p);
    }
    histogram_write_edge_ticks_below(w, c, edges, bins.edges);
  }
  // Names stay in group order, so the legend's n-th entry matches the palette index the segments
  // use. They view `groups`, which must stay alive until the legend is written.
  const std::vector<std::string_view> names(groups.names.begin(), groups.names.end());
  // The column ends above the x ticks' row.
  svg_write_legend_column(c.out, names, o.palette, sat_sum(int64_t{c.width} - 120), 40, 20, 18, c.width,
                          sat_sum(int64_t{c.plot_top} + c.plot_height + 4));
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
