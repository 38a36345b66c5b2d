/*
 * Draws bubbles with their names above them in three passes over the same drawing order. The first
 * plans the labels, since a circle must already know whether its name found room when its
 * attributes are written. The second writes the circles, and the third writes the planned labels,
 * so that no circle is painted over a name.
 */
#include <optional>
#include <vector>

#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string render_bubble_labeled(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBasicMargin);
  const GroupList groups(o.categories, f->count());
  const uint32_t base = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  const std::string width = fixed2_text(o.stroke_width);
  // Labels 4 px above their circles, the largest bubbles' first; one that
  // would cover a label before it is left out and its bubble names itself
  // in its card.
  std::vector<std::optional<PointLabel>> labels(std::min(f->count(), o.labels.size()));
  {
    TextBoxes taken;
    for (size_t i : f->e.order) {
      if (i >= labels.size() || o.labels[i].empty()) continue;
      // A centre at y = 200 with radius 25 puts the label at 171. A bubble without a label text
      // keeps an empty slot, which both later passes skip.
      const int32_t y = sat_sum(int64_t{f->cy(o.y_values[i])} - sat_i32(f->radius(o, o.sizes[i])) - 4);
      labels[i] = plan_point_label(taken, o.labels[i], 18, f->cx(o.x_values[i]), y, o.width);
    }
  }
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      // The 40 bytes hold the 18 of the literal, up to 20 digits of a 64-bit index and the closing
      // quote.
      char* p = put_lit(w.begin(40), "<circle data-idx=\"");
      p = put_u64(p, i);
      *p++ = '"';
      w.end(p);
      if (i < labels.size() && labels[i] && !labels[i]->drawn) w.lit(" data-lbl=\"").xml(o.labels[i]).lit("\"");
      write_bubble_geometry(w, *f, o, i);
      const int32_t k = groups.of(i);
      const uint32_t colour = o.categories.empty() ? base : palette_colour(o.palette, k > 0 ? size_t(k) : 0);
      write_bubble_paint(w, colour, "0.55", width);
    }
    for (size_t i : f->e.order)
      if (i < labels.size() && labels[i] && labels[i]->drawn) write_point_label(w, *labels[i]);
  }
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
