/*
 * Draws the bubbles in one shared colour, in the frame's order; with no points to plot the result
 * is an empty string.
 */
#include "plot/statistical/bubble/frame.hpp"

namespace zq::plot {

std::string render_bubble_basic(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBasicMargin);
  // Zero counts as no colour given and selects the default.
  const uint32_t colour = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  const std::string width = fixed2_text(o.stroke_width);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      write_bubble_start(w, *f, o, i, -1);
      write_bubble_geometry(w, *f, o, i);
      write_bubble_paint(w, colour, "0.6", width);
    }
  }
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
