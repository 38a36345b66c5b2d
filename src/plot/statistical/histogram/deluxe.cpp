/*
 * Draws standing bars with a gradient fill, a glow and a light strip along the top. The filter and
 * one gradient per bin are written into defs first, and the bars then refer to them by id, so the
 * ids in both places must match. Bar heights and y ticks come from the same count axis. Ticks are
 * written before the bars, which therefore paint over any gridlines.
 */
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"
#include "plot/statistical/histogram/style.hpp"

namespace zq::plot {

namespace {

// The two ends of a bar's gradient: lower is the stop at 0 and upper the stop at 1 of a gradient
// running up.
struct ColourPair {
  uint32_t lower;
  uint32_t upper;
};

constexpr ColourPair kPairs[] = {
    {0x06B6D4, 0x22D3EE}, {0x6366F1, 0x818CF8}, {0x8B5CF6, 0xA78BFA},
    {0xF43F5E, 0xFB7185}, {0xF59E0B, 0xFBBF24}, {0x10B981, 0x34D399},
};

// The pairs spread over the bins by a factor 5: the first bin takes pair 0
// and the last bin alone pair 5.
const ColourPair& pair_of(size_t i, size_t n) {
  // n must be at least 2, as n - 1 is the divisor; histogram_bin_count turns a request for 1 bin
  // into 2. With 20 bins, bin 3 gives 0.79 and takes pair 0, while bin 4 gives 1.05 and takes pair
  // 1.
  const double t = (static_cast<double>(i) / static_cast<double>(n - 1)) * 5.0;
  return kPairs[std::min<size_t>(static_cast<size_t>(std::floor(t)), 5)];
}

}  // namespace

std::string histogram_render_deluxe(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  const ValueAxis counts = histogram_count_axis(static_cast<double>(histogram_largest_count(bins.counts)), 48);
  const double top = histogram_axis_top(counts);

  ChartCanvas c = histogram_canvas(o, {52, 36, 20, 46});
  histogram_open(c, o, n * 300 + 18096);
  c.out.append("<defs>");
  // The filter region reaches 30% past the bar on each side, so the glow is not cut off at the
  // bar's border.
  svg_write_glow_filter(c.out, {"dlxhf", "-30%", "-30%", "160%", "160%", "3"});
  for (size_t i = 0; i < n; ++i) {
    const ColourPair& pair = pair_of(i, n);
    const GradientStop stops[] = {{"0", pair.lower, "0.9"}, {"1", pair.upper, "1"}};
    svg_write_linear_gradient(c.out, "dlxhg", i, GradientDirection::Up, stops);
  }
  c.out.append("</defs>");
  svg_write_y_count_ticks(c, counts, o.gridlines);

  const HistogramEdgeAxis edges = histogram_edges_below(c, bins.edges);
  const int32_t wd = histogram_bar_width(edges.slot, o.bar_gap);
  // 36 is the top margin given to histogram_canvas, as 52 below is the left one; they must change
  // together.
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  {
    MarkWriter w(c.out);
    const FontRole& count_font = style_record().tick.font;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t count = bins.counts[i];
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(count), top);
      const int32_t x = edges.at(i, 52);
      const int32_t y = sat_sum(int64_t{base} - h);
      // The bar, its strip and its count share one begin and end, so together they must fit in
      // kElementRoom.
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_lit(p, "<rect data-idx=\"");
      p = put_u64(p, i);
      p = put_lit(p, "\" data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(count));
      // Min and Max are separate attributes, but their form is chosen jointly so that a very
      // narrow bin does not show two equal numbers.
      const bool full = bin_ends_read_alike(bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, "\" data-kv-Min=\"");
      p = put_bin_end(p, bins.edges[i], full);
      p = put_lit(p, "\" data-kv-Max=\"");
      p = put_bin_end(p, bins.edges[i + 1], full);
      p = put_lit(p, "\"");
      // An empty bin keeps a rectangle 1 px high, so its hover data still has an element to sit
      // on.
      p = put_rect_box(p, x, y, wd, h < 1 ? 1 : h);
      p = put_lit(p, " fill=\"url(#dlxhg");
      p = put_u64(p, i);
      p = put_lit(p, ")\" rx=\"3\" filter=\"url(#dlxhf)\"/><rect");
      p = put_rect_box(p, x, y, wd, 3);
      p = put_lit(p, " fill=\"#ffffff\" fill-opacity=\"0.22\" rx=\"2\"/>");
      // The text baseline lies 12 px below the bar's top, so a bar of at least 17 px leaves 5 px
      // or more under the digits.
      if (o.show_counts && h >= 17) p = put_count_text(p, count_font, sat_sum(int64_t{x} + wd / 2), sat_sum(int64_t{y} + 12), false, count);
      w.end(p);
    }
    // Keeps the page's tick font but replaces its ink with this style's own.
    histogram_write_edge_ticks_below(w, c, edges, bins.edges, {style_record().tick.font, kDeluxeHistogramTickInk});
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
