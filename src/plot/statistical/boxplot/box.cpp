/*
 * Draws a page of upright boxes in three stages: box_upright_begin groups and orders the samples
 * and opens the frame, a callback appends each category's marks to the canvas, and
 * box_upright_finish adds legend, titles and cards. Within a slot the shapes come first, then
 * outliers, dots and numbers, so later marks lie over earlier ones.
 */
#include "plot/statistical/boxplot/box.hpp"

#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/jitter.hpp"
#include "plot/statistical/common/page_style.hpp"

namespace zq::plot {

namespace {

// `state` is advanced once per finite value, so the dots depend on the order of the samples. With
// hw 50, jitter 0.35 and u 0.75 the offset is 0.25 * 55 * 0.35 * 2 = 9.625 before it becomes a
// whole pixel.
void write_dots(BoxFrame& f, int32_t cx, int32_t hw, std::span<const double> sample, uint32_t colour, double jitter,
                uint64_t& state) {
  MarkWriter w(f.canvas.out);
  for (double v : sample) {
    if (!std::isfinite(v)) continue;  // no dot, and the generator stays put
    const double u = jitter_unit(state);
    const int32_t dx = sat_i32((((u - 0.5) * (hw * 1.1)) * jitter) * 2);
    char* p = w.begin(160);
    p = put_lit(p, "<circle cx=\"");
    p = put_int(p, sat_sum(int64_t{cx} + dx));
    p = put_lit(p, "\" cy=\"");
    p = put_int(p, box_frame_y(f, v));
    p = put_lit(p, "\" r=\"2\" fill=\"#");
    p = put_hex6(p, colour);
    p = put_lit(p, "\" fill-opacity=\"0.55\"/>");
    w.end(p);
  }
}

// Numbers restart at #1 in each category and follow the order of `s.outliers`, not their height on
// the page.
void write_outlier_numbers(BoxFrame& f, int32_t cx, const BoxStats& s) {
  MarkWriter w(f.canvas.out);
  const TextLook look(style_record().tick);
  uint64_t k = 0;
  for (double v : s.outliers) {
    w.lit("<text x=\"").i32(sat_sum(int64_t{cx} + 8)).lit("\" y=\"").i32(sat_sum(int64_t{box_frame_y(f, v)} + 3));
    w.lit("\"");
    put_raw_text(w, look.spaced());
    w.lit(">#");
    w.end(put_u64(w.begin(24), ++k));
    w.lit("</text>");
  }
}

}  // namespace

std::string boxplot_render_box(const BoxplotOptions& o, bool notch, bool all_points, bool outliers_only) {
  std::optional<UprightPage> page = box_upright_begin(o);
  if (!page) return {};
  BoxFrame& f = page->frame;
  const int32_t hw = sat_i32(0.28 * f.slot);
  const double radius = outliers_only ? 4.5 : 3.0;
  uint64_t state = 0x9E3779B97F4A7C15ULL;  // carried from category to category
  box_for_each_slot(*page, o.palette, [&](const UprightSlot& s) {
    boxplot_write_shapes(f.canvas, s.cx, hw, s.stats, s.colour, o.fill_opacity, o.box_stroke_width, notch, s.label,
                         s.index, f.axis_min, f.axis_max, f.design_axis);
    boxplot_write_outliers(f.canvas, s.cx, s.stats, s.colour, radius, f.axis_min, f.axis_max);
    if (all_points) write_dots(f, s.cx, hw, s.sample, s.colour, o.jitter, state);
    if (outliers_only) write_outlier_numbers(f, s.cx, s.stats);
  });
  // `source` maps drawn places back to the original categories, so the cards follow the sorted
  // boxes.
  return box_upright_finish(*page, o, o.palette, box_hover_json(o.hover_items, page->cats.source));
}

}  // namespace zq::plot
