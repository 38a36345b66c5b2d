/*
 * Draws a histogram as upright bars, one per bin, and returns the page text. Values are binned
 * first, then a draw order is chosen that maps each bar position to a bin; edge labels, bars and
 * hover items all read that one order, so they stay matched when bars are sorted by count. One
 * count axis serves both the ticks and the bar heights.
 */
#include <algorithm>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

namespace {

// Only the count orders apply: the label orders would read labels that bins
// do not have, so every other word keeps bin order.
DrawOrder bin_order(const HistogramBins& bins, std::string_view word) {
  DrawOrder order;
  if (word != "asc" && word != "ascending" && word != "desc" && word != "descending") return order;
  std::vector<double> counts(bins.counts.begin(), bins.counts.end());
  return draw_order(counts.size(), counts, {}, word);
}

}  // namespace

std::string histogram_render_basic(const HistogramOptions& o) {
  if (o.values.empty()) return {};
  const HistogramBins bins = histogram_page_bins(o.values, o.bins);
  const size_t n = bins.size();
  const DrawOrder order = bin_order(bins, o.sort_order);

  const ValueAxis counts = histogram_count_axis(static_cast<double>(histogram_largest_count(bins.counts)), 48);
  const double top = histogram_axis_top(counts);

  ChartCanvas c = histogram_canvas(o, {52, 36, 20, 46});
  histogram_open(c, o, n * 240 + 16048);
  svg_write_y_count_ticks(c, counts, o.gridlines);
  histogram_axes_and_titles(c, o);

  // The labels under bar i show its lower edge; the closing one the upper
  // edge of the last bar drawn. Without bins one "0.00" stands at the left.
  std::vector<double> tick_edges;
  tick_edges.reserve(n + 1);
  for (size_t i = 0; i < n; ++i) tick_edges.push_back(bins.edges[order.at(i)]);
  // With edges 0, 1, 2, 3 and bins drawn as 1, 0, 2 the labels are 1, 0, 2 and then 3. The zero
  // test also keeps the unsigned n - 1 from wrapping.
  tick_edges.push_back(n == 0 ? 0.0 : bins.edges[order.at(n - 1) + 1]);
  const HistogramEdgeAxis edges = histogram_edge_axis_below(tick_edges, order.identity, 52, c.plot_width, c.width);
  const int32_t bar_w = histogram_bar_width(edges.slot, o.bar_gap);
  const std::string opacity = histogram_opacity_text(o.fill_alpha);
  // The 36 here and the 52 passed for x repeat the first two canvas margins, so they must change
  // together.
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  {
    MarkWriter w(c.out);
    const FontRole& count_font = style_record().tick.font;
    for (size_t i = 0; i < n; ++i) {
      // i is the place on the page, b the bin it shows: position and mark index use i, counts and
      // edges b.
      const size_t b = order.at(i);
      const uint64_t count = bins.counts[b];
      const double lo = bins.edges[b], hi = bins.edges[b + 1];
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(count), top);
      const int32_t x = edges.at(i, 52);
      const int32_t y = sat_sum(int64_t{base} - h);
      // One reservation covers the whole bar, its optional count text included.
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, lo, hi);
      p = put_lit(p, " data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(count));
      const bool full = bin_ends_read_alike(lo, hi);
      p = put_lit(p, "\" data-kv-Min=\"");
      p = put_bin_end(p, lo, full);
      p = put_lit(p, "\" data-kv-Max=\"");
      p = put_bin_end(p, hi, full);
      p = put_lit(p, "\"");
      p = put_bin_bar_box(p, kUpright, base, h, x, bar_w, o.bar_colour, opacity);
      // At the least height, 15, the text stands 11 below the bar's top and 4 above its base; a
      // bar of 14 gets no text.
      if (o.show_counts && h >= 15)
        p = put_count_text(p, count_font, sat_sum(int64_t{x} + bar_w / 2), sat_sum(int64_t{y} + 11), false, count);
      w.end(p);
    }
    histogram_write_edge_ticks_below(w, c, edges, tick_edges);
  }
  return histogram_close(c, hover_json_in_order(o.hover_items, order, n));
}

}  // namespace zq::plot
