/*
 * Draws each bubble as a group of four concentric circles that together look like a glowing core
 * in fading rings. The hover attributes sit on the group, so the four circles act as one mark. The
 * colours come from a fixed table here, not from the options' colours or categories. The filters
 * are written before the bubbles that refer to them.
 */
#include <array>

#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/common/glow_filter.hpp"

namespace zq::plot {

namespace {

// Bubble i takes colour i mod 8.
constexpr std::array<uint32_t, 8> kPlasmaBubblePalette{0x00E5FF, 0xFF00C8, 0x00FF88, 0xFFD600,
                                                       0xFF4D00, 0x7B00FF, 0x00FFD0, 0xFF0055};

// The first field is the id that the circles below spell out in their filter attributes, so a
// renamed id must change in both places.
constexpr std::array<GlowFilter, 2> kPlasmaFilters{{
    {"plsf", "-80%", "-80%", "360%", "360%", "4"},
    {"plscore", "-100%", "-100%", "400%", "400%", "2.5"},
}};

// Writes the six digits and the closing quote; the caller's literal has already opened the
// attribute with the quote and the hash sign.
char* put_colour_attr(char* p, uint32_t c) {
  p = put_hex6(p, c);
  *p++ = '"';
  return p;
}

}  // namespace

std::string render_bubble_plasma(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBasicMargin);
  svg_write_glow_defs(f->canvas.out, kPlasmaFilters);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      // The index is the data index, so sorting does not change a bubble's colour: bubble 9 takes
      // entry 1.
      const uint32_t c = kPlasmaBubblePalette[i % kPlasmaBubblePalette.size()];
      const int32_t cx = f->cx(o.x_values[i]), cy = f->cy(o.y_values[i]);
      const double r = f->radius(o, o.sizes[i]);
      write_bubble_start(w, *f, o, i, -1, nullptr, "<g");
      // The start leaves the group's tag open, so this literal first closes it. Circles go from
      // the widest to the core, later ones painting over earlier ones: radius 10 gives 22, 16,
      // 11.5 and 5.5.
      char* p = put_lit(w.begin(600), "><circle");
      p = put_bubble_geometry(p, cx, cy, 2.2 * r);
      p = put_lit(p, " fill=\"none\" stroke=\"#");
      p = put_colour_attr(p, c);
      p = put_lit(p, " stroke-width=\"1\" stroke-opacity=\"0.12\" filter=\"url(#plsf)\"/><circle");
      p = put_bubble_geometry(p, cx, cy, 1.6 * r);
      p = put_lit(p, " fill=\"none\" stroke=\"#");
      p = put_colour_attr(p, c);
      p = put_lit(p, " stroke-width=\"1.5\" stroke-opacity=\"0.25\" filter=\"url(#plsf)\"/><circle");
      p = put_bubble_geometry(p, cx, cy, 1.15 * r);
      p = put_lit(p, " fill=\"#");
      p = put_colour_attr(p, c);
      p = put_lit(p, " fill-opacity=\"0.06\" stroke=\"#");
      p = put_colour_attr(p, c);
      p = put_lit(p, " stroke-width=\"2\" stroke-opacity=\"0.55\" filter=\"url(#plsf)\"/><circle");
      p = put_bubble_geometry(p, cx, cy, 0.55 * r);
      p = put_lit(p, " fill=\"#");
      p = put_colour_attr(p, c);
      w.end(put_lit(p, " fill-opacity=\"0.9\" filter=\"url(#plscore)\"/></g>"));
    }
  }
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
