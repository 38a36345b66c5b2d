/*
 * Draws the counts as one closed, stepped outline with a faint fill, then lays an invisible
 * rectangle over each bin to carry its range and count. Outline and rectangles share the same
 * edges, base and axis top, so they line up. The rectangles come after the path and therefore lie
 * on top of it.
 */
#include <algorithm>
#include <cmath>

#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

std::string histogram_render_step(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  const ValueAxis counts = histogram_count_axis(static_cast<double>(histogram_largest_count(bins.counts)), 48);
  const double top = histogram_axis_top(counts);

  ChartCanvas c = histogram_canvas(o, {52, 36, 20, 46});
  histogram_open(c, o, n * 320 + 16048);
  svg_write_y_count_ticks(c, counts, o.gridlines);
  histogram_axes_and_titles(c, o);

  const HistogramEdgeAxis edges = histogram_edges_below(c, bins.edges);
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  // A slot of 0.4 px would become 0 and leave nothing to point at, hence the floor of one pixel.
  const int32_t rect_w = std::max(sat_i32(edges.slot), 1);
  // NaN needs its own test, as std::max with NaN as its first argument returns NaN. The default
  // width of 1.0 is raised to 1.5 here.
  const double stroke = std::isnan(o.stroke_width) ? 1.5 : std::max(o.stroke_width, 1.5);
  {
    MarkWriter w(c.out);
    w.lit("<path fill=\"#").hex6(o.bar_colour).lit("\" fill-opacity=\"0.18\" stroke=\"#").hex6(o.bar_colour);
    w.lit("\" stroke-width=\"").fixed2(stroke).lit("\" stroke-linejoin=\"miter\" d=\"M").i32(edges.at(0, 52));
    w.lit(" ").i32(base);
    // Two points per bin draw its flat top; the riser appears because the next bin starts at the
    // same x. With the base at 336, heights 10 and 30 run at y 326 up to the shared edge, then at
    // 306.
    for (size_t i = 0; i < n; ++i) {
      const int32_t y = sat_sum(int64_t{base} - histogram_bar_length(c.plot_height, static_cast<double>(bins.counts[i]), top));
      w.lit(" L").i32(edges.at(i, 52)).lit(" ").i32(y);
      w.lit(" L").i32(edges.at(i + 1, 52)).lit(" ").i32(y);
    }
    // The design closes at the plot's right edge, a pixel past the last bin
    // at times; on a general axis at the last bin's edge.
    const int32_t end = edges.design ? sat_sum(int64_t{52} + c.plot_width) : edges.at(n, 52);
    w.lit(" L").i32(end).lit(" ").i32(base).lit(" Z\"/>");
    for (size_t i = 0; i < n; ++i) {
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(bins.counts[i]), top);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, " data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(bins.counts[i]));
      p = put_lit(p, "\"");
      p = put_rect_box(p, edges.at(i, 52), sat_sum(int64_t{base} - h), rect_w, h);
      // A transparent fill still receives the pointer, which a fill of none would not.
      p = put_lit(p, " fill=\"transparent\"/>");
      w.end(p);
    }
    histogram_write_edge_ticks_below(w, c, edges, bins.edges);
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
