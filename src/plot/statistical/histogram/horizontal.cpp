/*
 * Draws the bins as lying bars, with counts along x and bin edges down the left side. The layout
 * runs in a fixed order: the edge labels decide the left margin, the margin decides the plot
 * width, and the width decides the count axis that scales the bars. Only then is the page opened
 * and written.
 */
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

std::string histogram_render_horizontal(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  const double largest = static_cast<double>(histogram_largest_count(bins.counts));
  // The edges down the left side; general texts wider than the design's
  // margin widen it.
  const int32_t plot_height = sat_sum(int64_t{o.height} - 82);
  // Needs the plot height before a canvas exists, because the canvas waits for the margin found
  // here. The 82 taken off the height is the top margin 36 plus the bottom margin 46 used below.
  HistogramEdgeAxis edges = histogram_edge_axis_left(bins.edges, plot_height, 72);
  // The 6 is the gap between labels and plot, the same 6 taken off left when the labels are
  // written.
  const int32_t left = edges.axis.kept ? 78 : std::max(78, axis_margin_for(edges.axis, 6));

  ChartCanvas c = histogram_canvas(o, {left, 36, 24, 46});
  ValueAxisRequest q;
  q.data.include(0.0);
  // Zero is included as well as the largest count, since bar lengths are measured from zero.
  q.data.include(largest);
  q.baseline = true;
  q.proposal = {0.0, largest, 5, push_x_tick_label};
  q.label_room = 2.0 * 24;
  q.extent_px = c.plot_width;
  q.suffix_from_1e4 = true;
  const ValueAxis counts = value_axis(q);
  const double top = histogram_axis_top(counts);
  histogram_open(c, o, n * 240 + 16048);
  svg_write_x_ticks(c, counts, o.gridlines);
  histogram_axes_and_titles(c, o);

  // The slot is a row's height here, so bar_gap separates the bars vertically.
  const int32_t thick = histogram_bar_width(edges.slot, o.bar_gap);
  const std::string opacity = histogram_opacity_text(o.fill_alpha);
  {
    MarkWriter w(c.out);
    const FontRole& count_font = style_record().tick.font;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t count = bins.counts[i];
      const int32_t y = edges.at(i, 36);
      const int32_t len = histogram_bar_length(c.plot_width, static_cast<double>(count), top);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, " data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(count));
      p = put_lit(p, "\"");
      p = put_bin_bar_box(p, kLying, left, len, y, thick, o.bar_colour, opacity);
      // The count ends 4 px inside the bar's tip: with left 78 and a length of 100 it ends at x
      // 174. Bars shorter than 23 px go without. The extra 3 px lower the baseline so that the
      // digits sit near the bar's middle.
      if (o.show_counts && len >= 23)
        p = put_count_text(p, count_font, sat_sum(int64_t{left} + len - 4), sat_sum(int64_t{y} + thick / 2 + 3), true, count);
      w.end(p);
    }
    // Edge labels down the left side, level with the upper border of each row.
    histogram_write_y_edge_ticks(w, edges, bins.edges, 36, c.plot_height, sat_sum(int64_t{left} - 6));
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
