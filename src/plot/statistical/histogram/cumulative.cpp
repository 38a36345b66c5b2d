/*
 * Draws the running share of the values as one filled staircase, with an invisible rectangle over
 * each bin to carry its hover data. Counts become shares, shares become whole-pixel heights, and
 * both the outline and the hover rectangles use those same heights, so they line up. Data that
 * cannot be binned gives an empty string.
 */
#include <vector>

#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

std::string histogram_render_cumulative(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  uint64_t total = 0;
  for (uint64_t c : bins.counts) total += c;
  // With nothing counted, a divisor of 1 keeps the shares at 0 instead of NaN.
  const double divisor = total == 0 ? 1.0 : static_cast<double>(total);
  // A running sum of per-bin fractions: the last share may end a hair below 1.
  std::vector<double> shares(n);
  double run = 0.0;
  // Counts 2, 5, 3 give shares 0.2, 0.7 and 1.0.
  for (size_t i = 0; i < n; ++i) shares[i] = run += static_cast<double>(bins.counts[i]) / divisor;

  ChartCanvas c = histogram_canvas(o, {56, 36, 20, 46});
  histogram_open(c, o, n * 240 + 16048);
  svg_write_y_ticks(c, 5, 0.0, 1.0, o.gridlines);
  histogram_axes_and_titles(c, o);

  const HistogramEdgeAxis edges = histogram_edges_below(c, bins.edges);
  // The 36 here and the 56 passed to edges.at repeat the top and left margins given to
  // histogram_canvas; change them together.
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  std::vector<int32_t> heights(n);
  for (size_t i = 0; i < n; ++i) heights[i] = sat_i32(c.plot_height * shares[i]);
  {
    MarkWriter w(c.out);
    // The outline starts on the base line. Each bin adds its left and right corner at its own
    // height, and the riser between two bins comes from their shared edge x. The last point drops
    // back to the base so that Z closes the filled area.
    w.lit("<path d=\"M ").i32(edges.at(0, 56)).lit(" ").i32(base);
    for (size_t i = 0; i < n; ++i) {
      const int32_t y = sat_sum(int64_t{base} - heights[i]);
      w.lit(" L ").i32(edges.at(i, 56)).lit(" ").i32(y);
      w.lit(" L ").i32(edges.at(i + 1, 56)).lit(" ").i32(y);
    }
    w.lit(" L ").i32(edges.at(n, 56)).lit(" ").i32(base).lit(" Z\" fill=\"#").hex6(o.bar_colour);
    w.lit("\" fill-opacity=\"").text(histogram_opacity_text(o.fill_alpha)).lit("\" stroke=\"#").hex6(o.bar_colour);
    w.lit("\" stroke-width=\"1.6\" stroke-linejoin=\"miter\"/>");
    for (size_t i = 0; i < n; ++i) {
      const int32_t x0 = edges.at(i, 56);
      const int32_t width = sat_sum(int64_t{edges.at(i + 1, 56)} - x0);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_lit(p, "<rect data-idx=\"");
      p = put_u64(p, i);
      p = put_lit(p, "\" data-series=\"0\" data-lbl=\"\xE2\x89\xA4 ");
      // The label names the upper edge because the share covers all bins up to it, while
      // data-kv-Count below holds this bin's count alone.
      p = put_fixed2(p, bins.edges[i + 1]);
      p = put_lit(p, "\" data-kv-Cumulative=\"");
      p = put_fixed2(p, shares[i]);
      p = put_lit(p, "\" data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(bins.counts[i]));
      p = put_lit(p, "\"");
      p = put_rect_box(p, x0, sat_sum(int64_t{base} - heights[i]), width < 1 ? 1 : width, heights[i]);
      // A transparent fill still receives the pointer, which fill="none" would not.
      p = put_lit(p, " fill=\"transparent\" stroke=\"none\"/>");
      w.end(p);
    }
    histogram_write_edge_ticks_below(w, c, edges, bins.edges);
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
