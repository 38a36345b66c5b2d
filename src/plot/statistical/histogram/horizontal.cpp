#include <algorithm>
#include <cmath>

#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

std::string histogram_render_horizontal(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  const double top = static_cast<double>(histogram_largest_count(bins.counts));

  ChartCanvas c = histogram_canvas(o, {78, 36, 24, 46});
  histogram_open(c, o, n * 240 + 16048);
  svg_write_x_ticks(c, 5, 0.0, top, o.gridlines);
  histogram_axes_and_titles(c, o);

  const double band = c.plot_height / static_cast<double>(n);
  const int32_t thick = histogram_bar_width(band, o.bar_gap);
  const std::string opacity = histogram_opacity_text(o.fill_alpha);
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t count = bins.counts[i];
      const int32_t y = histogram_slot_x(i, band, 36);
      const int32_t len = histogram_bar_length(c.plot_width, static_cast<double>(count), top);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, " data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(count));
      p = put_lit(p, "\"");
      p = put_rect_box(p, 78, y, len, thick);
      p = put_lit(p, " fill=\"#");
      p = put_hex6(p, o.bar_colour);
      p = put_lit(p, "\" fill-opacity=\"");
      p = put_chars(p, opacity);
      p = put_lit(p, "\" rx=\"2\" stroke=\"#fff\" stroke-width=\"0.4\"/>");
      if (o.show_counts && len >= 23)
        p = put_count_text(p, sat_sum(int64_t{78} + len - 4), sat_sum(int64_t{y} + thick / 2 + 3), true, count);
      w.end(p);
    }
    // Edge labels down the left side, level with the upper border of each row.
    const size_t step = std::max<size_t>(1, static_cast<size_t>(std::ceil(static_cast<double>(n) / 10.0)));
    for (size_t k = 0; k <= n; k += step) {
      w.lit("<text x=\"72\" y=\"").i32(sat_sum(int64_t{histogram_slot_x(k, band, 36)} + 4)).lit(
          "\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#9ca3af\" class=\"zq-yt\">");
      w.fixed2(bins.edges[k]).lit("</text>");
    }
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
