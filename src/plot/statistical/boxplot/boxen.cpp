// Letter-value style: nested boxes between the quantiles p and 1 - p for
// p = 1/2, 1/4, 1/8, ..., each narrower and paler than the one before.
#include <algorithm>
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/common/palette.hpp"

namespace zq::plot {

namespace {

size_t clamped_depth(uint64_t depth) { return static_cast<size_t>(std::clamp<uint64_t>(depth, 2, 7)); }

void write_boxes(BoxFrame& f, int32_t cx, int32_t hw, size_t depth, std::span<const double> sorted,
                 uint32_t colour, std::string_view label, uint64_t first_index) {
  MarkWriter w(f.canvas.out);
  const std::string escaped = xml_escaped(label);
  const double d = static_cast<double>(depth);
  for (size_t k = 0; k < depth; ++k) {
    const double p = std::pow(0.5, static_cast<double>(k + 1));
    const double lower = sorted_quantile(sorted, p), upper = sorted_quantile(sorted, 1.0 - p);
    const int32_t y1 = box_frame_y(f, lower), y2 = box_frame_y(f, upper);
    const int32_t top = std::min(y1, y2);
    const int32_t height = std::max(sat_sum(std::llabs(int64_t{y1} - y2)), 2);
    const double shrink = 1.0 - static_cast<double>(k) / d;
    const int32_t half = sat_i32(std::max(shrink * hw, 4.0));
    w.lit("<rect data-idx=\"");
    w.end(put_u64(w.begin(24), first_index + k));
    w.lit("\" data-lbl=\"");
    put_raw_text(w, escaped);
    w.lit("\" data-kv-Quantile=\"").fixed2(p * 100).lit("\" data-kv-LowerVal=\"").fixed2(lower);
    w.lit("\" data-kv-UpperVal=\"").fixed2(upper).lit("\" x=\"").i32(sat_sum(int64_t{cx} - half));
    w.lit("\" y=\"").i32(top).lit("\" width=\"").i32(sat_sum(2 * int64_t{half})).lit("\" height=\"").i32(height);
    w.lit("\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"").fixed2(shrink * 0.55 + 0.18);
    w.lit("\" stroke=\"#fff\" stroke-width=\"0.6\" rx=\"2\"/>");
  }
}

}  // namespace

std::string boxplot_render_boxen(const BoxplotOptions& o) {
  if (o.labels.empty() || o.values.empty()) return {};
  const BoxCategories cats = boxplot_categories_of(o);
  const size_t n = cats.labels.size();
  const size_t depth = clamped_depth(o.boxen_depth);
  const int32_t margin = box_right_margin(n);
  BoxFrame f = box_frame_begin(o, n, boxplot_value_range(cats.stats), margin);
  ChartCanvas& c = f.canvas;
  const int32_t hw = sat_i32(0.36 * f.slot);
  for (size_t i = 0; i < n; ++i) {
    const int32_t cx = box_slot_centre(f, i);
    const uint32_t colour = palette_colour(o.palette, i);
    const BoxStats& s = cats.stats[i];
    box_group_open(c, i);
    if (s.count > 0) {
      // Box k of the category drawn at i takes the card index i * depth + k.
      write_boxes(f, cx, hw, depth, sorted_finite_values(cats.samples[i]), colour, cats.labels[i], i * depth);
      MarkWriter w(c.out);
      const int32_t ym = box_frame_y(f, s.median);
      w.lit("<line x1=\"").i32(sat_sum(int64_t{cx} - hw)).lit("\" y1=\"").i32(ym);
      w.lit("\" x2=\"").i32(sat_sum(int64_t{cx} + hw)).lit("\" y2=\"").i32(ym);
      w.lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"2.2\"/>");
      for (double v : s.outliers) {
        w.lit("<circle cx=\"").i32(cx).lit("\" cy=\"").i32(box_frame_y(f, v));
        w.lit("\" r=\"2.5\" fill=\"#9ca3af\" fill-opacity=\"0.7\"/>");
      }
    }
    boxplot_write_category_label(c, cx, cats.labels[i]);
    box_group_close(c);
  }
  boxplot_write_legend_and_axis_titles(c, cats.labels, o.palette, o.x_label, o.y_label, margin);
  return canvas_finish(c, box_hover_json_blocks(o.hover_items, cats.source, depth));
}

}  // namespace zq::plot
