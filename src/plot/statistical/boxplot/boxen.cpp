// Letter-value style: nested boxes between the quantiles p and 1 - p for
// p = 1/2, 1/4, 1/8, ..., each narrower and paler than the one before.
#include <algorithm>
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"

namespace zq::plot {

namespace {

// The lower bound also keeps the depth from being zero, as write_boxes divides by it.
size_t clamped_depth(uint64_t depth) { return static_cast<size_t>(std::clamp<uint64_t>(depth, 2, 7)); }

// With depth 4, box 0 has p = 0.5, full width and opacity 0.73; box 3 has p = 0.0625, so it spans
// the 6.25% and 93.75% quantiles at a quarter of the width and opacity 0.3175. `sorted` must be in
// ascending order, and `first_index` is the card index of box 0.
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
    // Box 0 has both ends at the median and would be flat, so a height of 2 px keeps it visible.
    const int32_t height = std::max(sat_sum(std::llabs(int64_t{y1} - y2)), 2);
    const double shrink = 1.0 - static_cast<double>(k) / d;
    // The floor of 4 px keeps the innermost boxes visible in narrow slots.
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

// One clamped depth serves the boxes, their indices and the card blocks; if these used different
// depths, cards would land on the wrong boxes.
std::string boxplot_render_boxen(const BoxplotOptions& o) {
  std::optional<UprightPage> page = box_upright_begin(o);
  if (!page) return {};
  BoxFrame& f = page->frame;
  const size_t depth = clamped_depth(o.boxen_depth);
  const int32_t hw = sat_i32(0.36 * f.slot);
  box_for_each_slot(*page, o.palette, [&](const UprightSlot& s) {
    // Box k of the category drawn at i takes the card index i * depth + k.
    write_boxes(f, s.cx, hw, depth, sorted_finite_values(s.sample), s.colour, s.label, s.index * depth);
    // Drawn after the boxes so that the median line, as wide as the widest box, is not covered by
    // them.
    MarkWriter w(f.canvas.out);
    const int32_t ym = box_frame_y(f, s.stats.median);
    boxplot_write_colour_line(w, sat_sum(int64_t{s.cx} - hw), ym, sat_sum(int64_t{s.cx} + hw), ym, s.colour,
                              "\" stroke-width=\"2.2\"/>");
    for (double v : s.stats.outliers) {
      w.lit("<circle cx=\"").i32(s.cx).lit("\" cy=\"").i32(box_frame_y(f, v));
      w.lit("\" r=\"2.5\" fill=\"#9ca3af\" fill-opacity=\"0.7\"/>");
    }
  });
  return box_upright_finish(*page, o, o.palette, box_hover_json_blocks(o.hover_items, page->cats.source, depth));
}

}  // namespace zq::plot
