/*
 * Draws bubbles as unfilled rings, coloured by category when there are any. The groups are built
 * before the frame begins because they decide how much room is kept at the right for the legend.
 */
#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string render_bubble_outlined(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  const GroupList groups(o.categories, f->count());
  bubble_frame_begin(*f, o, groups.empty() ? kBubbleBasicMargin : kBubbleLegendMargin);
  const uint32_t base = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  const std::string ring = fixed2_text(o.stroke_width > 2.5 ? o.stroke_width : 2.5);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      // Rings of a category carry its series, so its legend entry hides them.
      const int32_t k = groups.of(i);
      // A bubble past the end of a shorter category list takes the single base colour instead of a
      // palette entry.
      const bool uncoloured = groups.empty() || i >= o.categories.size();
      const uint32_t colour = uncoloured ? base : palette_colour(o.palette, k > 0 ? size_t(k) : 0);
      write_bubble_start(w, *f, o, i, k);
      write_bubble_geometry(w, *f, o, i);
      // The width text is counted separately because a large stroke width has more digits than the
      // fixed 80 bytes allow for.
      char* p = put_lit(w.begin(80 + ring.size()), " fill=\"none\" stroke=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" stroke-width=\"");
      p = put_text(p, ring);
      w.end(put_lit(p, "\"/>"));
    }
  }
  write_bubble_legend(f->canvas.out, o, groups.names());
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
