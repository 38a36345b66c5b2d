/*
 * Draws each bubble as a group of three circles: a blurred halo, a gradient body and a highlight.
 * deluxe_defs first writes the filter and two gradients per bubble, which bubble_frame_begin puts
 * ahead of the marks; the drawing loop then refers to them by id. Both sides number by data index,
 * not by drawing order, so the ids and the palette choice must stay in step.
 */
#include <array>

#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"

namespace zq::plot {

namespace {

// The body gradient runs from pale at its focus through light and base to dark at the rim; base
// also colours the halo and the outline.
struct Tones {
  uint32_t dark, base, light, pale;
};

// Bubble i takes set i mod 7.
constexpr std::array<Tones, 7> kDeluxeBubblePalette{{
    {0x0D2A4A, 0x3B82F6, 0x93C5FD, 0xDBEAFE},
    {0x1A0A2E, 0x7C3AED, 0xA78BFA, 0xEDE9FE},
    {0x052E1C, 0x059669, 0x34D399, 0xD1FAE5},
    {0x2D1B00, 0xD97706, 0xFBBF24, 0xFEF3C7},
    {0x2D0A1A, 0xDB2777, 0xF472B6, 0xFCE7F3},
    {0x001A2D, 0x0284C7, 0x38BDF8, 0xE0F2FE},
    {0x1A0A2E, 0x9333EA, 0xC084FC, 0xF3E8FF},
}};

// The id is repeated as a literal in the halo's url reference below, so the two must change
// together.
constexpr GlowFilter kHalo{"irdsf", "-50%", "-50%", "200%", "200%", "6"};

// The halo filter and, per drawn bubble in data order, its body and
// highlight gradients.
std::string deluxe_defs(size_t n) {
  std::string defs;
  defs.reserve(capped_reserve(n, 560, 256));
  defs.append("<defs>");
  svg_write_glow_filter(defs, kHalo);
  for (size_t i = 0; i < n; ++i) {
    // Bubble 9 takes set 2, here and again in the drawing loop.
    const Tones& t = kDeluxeBubblePalette[i % kDeluxeBubblePalette.size()];
    const std::array<GradientStop, 4> body{{
        {"0", t.pale, "0.98"}, {"0.3", t.light, "0.82"}, {"0.65", t.base, "0.55"}, {"1", t.dark, "0.22"}}};
    svg_write_radial_gradient(defs, "irdrg", i, " cx=\"32%\" cy=\"28%\" r=\"72%\" fx=\"32%\" fy=\"28%\"", body);
    const std::array<GradientStop, 2> shine{{{"0", 0xFFFFFF, "0.7"}, {"1", 0xFFFFFF, "0"}}};
    svg_write_radial_gradient(defs, "irdsh", i, " cx=\"38%\" cy=\"30%\" r=\"35%\"", shine);
  }
  defs.append("</defs>");
  return defs;
}

}  // namespace

std::string render_bubble_deluxe(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBasicMargin, deluxe_defs(f->count()));
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      const uint32_t base = kDeluxeBubblePalette[i % kDeluxeBubblePalette.size()].base;
      const int32_t cx = f->cx(o.x_values[i]), cy = f->cy(o.y_values[i]);
      const double r = f->radius(o, o.sizes[i]);
      // Opens only the group tag; the literal after it supplies the closing bracket once the
      // attributes are written.
      write_bubble_start(w, *f, o, i, -1, nullptr, "<g");
      char* p = put_lit(w.begin(400), "><circle");
      // The halo is a fifth wider than the body and is written first, so the body and highlight
      // lie over it.
      p = put_bubble_geometry(p, cx, cy, 1.2 * r);
      p = put_lit(p, " fill=\"#");
      p = put_hex6(p, base);
      p = put_lit(p, "\" fill-opacity=\"0.12\" filter=\"url(#irdsf)\"/><circle");
      p = put_bubble_geometry(p, cx, cy, r);
      p = put_lit(p, " fill=\"url(#irdrg");
      p = put_u64(p, i);
      p = put_lit(p, ")\" stroke=\"#");
      p = put_hex6(p, base);
      p = put_lit(p, "\" stroke-width=\"0.8\" stroke-opacity=\"0.45\"/><circle");
      p = put_bubble_geometry(p, cx, cy, r);
      p = put_lit(p, " fill=\"url(#irdsh");
      p = put_u64(p, i);
      w.end(put_lit(p, ")\"/></g>"));
    }
  }
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
