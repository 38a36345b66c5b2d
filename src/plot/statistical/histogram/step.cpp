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
  const double top = static_cast<double>(histogram_largest_count(bins.counts));

  ChartCanvas c = histogram_canvas(o, {52, 36, 20, 46});
  histogram_open(c, o, n * 320 + 16048);
  svg_write_y_count_ticks(c, 5, top, o.gridlines);
  histogram_axes_and_titles(c, o);

  const double slot = c.plot_width / static_cast<double>(n);
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  const int32_t rect_w = std::max(sat_i32(slot), 1);
  const double stroke = std::isnan(o.stroke_width) ? 1.5 : std::max(o.stroke_width, 1.5);
  {
    MarkWriter w(c.out);
    w.lit("<path fill=\"#").hex6(o.bar_colour).lit("\" fill-opacity=\"0.18\" stroke=\"#").hex6(o.bar_colour);
    w.lit("\" stroke-width=\"").fixed2(stroke).lit("\" stroke-linejoin=\"miter\" d=\"M52 ").i32(base);
    for (size_t i = 0; i < n; ++i) {
      const int32_t y = sat_sum(int64_t{base} - histogram_bar_length(c.plot_height, static_cast<double>(bins.counts[i]), top));
      w.lit(" L").i32(histogram_slot_x(i, slot, 52)).lit(" ").i32(y);
      w.lit(" L").i32(histogram_slot_x(i + 1, slot, 52)).lit(" ").i32(y);
    }
    w.lit(" L").i32(sat_sum(int64_t{52} + c.plot_width)).lit(" ").i32(base).lit(" Z\"/>");
    for (size_t i = 0; i < n; ++i) {
      const int32_t h = histogram_bar_length(c.plot_height, static_cast<double>(bins.counts[i]), top);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, " data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(bins.counts[i]));
      p = put_lit(p, "\"");
      p = put_rect_box(p, histogram_slot_x(i, slot, 52), sat_sum(int64_t{base} - h), rect_w, h);
      p = put_lit(p, " fill=\"transparent\"/>");
      w.end(p);
    }
    histogram_write_x_edge_ticks(w, bins.edges, slot, 52, sat_sum(int64_t{base} + 14));
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
