/*
 * Draws a point as a starburst: a vertical and a horizontal ray, two shorter diagonals and a round
 * core, all in one colour from a fixed ramp. The ray lengths follow from the point size and are
 * worked out once, while the centre is computed per point in whole pixels. Both glow filters go
 * into the frame's definitions before the elements that name them.
 */
#include "plot/statistical/scatter/nova.hpp"

#include <array>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/scatter/colour_values.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// Both ends share one colour.
constexpr std::array<RampStop, 7> kNovaRamp = {{
    {0.0, 0xFF0080},
    {0.17, 0xFF6B00},
    {0.33, 0xFFD700},
    {0.5, 0x00FF88},
    {0.67, 0x00CFFF},
    {0.83, 0x8A00FF},
    {1.0, 0xFF0080},
}};

// The first filter serves the rays, the second the core circle; both ids are repeated as literal
// text in the elements below.
constexpr std::array<GlowFilter, 2> kNovaFilters = {{
    {"nvgf", "-200%", "-200%", "600%", "600%", "5"},
    {"nvcore", "-120%", "-120%", "340%", "340%", "2"},
}};

// One ray from (x1, y1) to (x2, y2); a coordinate that sits on the point's
// own pixel column or row is written as that integer, the others in two
// decimals.
struct RayEnd {
  double v;
  bool pixel;
};
char* put_coordinate(char* p, RayEnd c) { return c.pixel ? put_int(p, sat_i32(c.v)) : put_fixed2(p, c.v); }

// Appends one line element and returns the new end of the text, so calls can be chained within one
// reservation. Diagonal rays are thinner and fainter than the upright ones.
char* put_ray(char* p, RayEnd x1, RayEnd y1, RayEnd x2, RayEnd y2, uint32_t colour, bool diagonal) {
  p = put_lit(p, "<line x1=\"");
  p = put_coordinate(p, x1);
  p = put_lit(p, "\" y1=\"");
  p = put_coordinate(p, y1);
  p = put_lit(p, "\" x2=\"");
  p = put_coordinate(p, x2);
  p = put_lit(p, "\" y2=\"");
  p = put_coordinate(p, y2);
  p = put_lit(p, "\" stroke=\"#");
  p = put_hex6(p, colour);
  p = diagonal ? put_lit(p, "\" stroke-width=\"0.8\" stroke-opacity=\"0.45\" filter=\"url(#nvgf)\"/>")
               : put_lit(p, "\" stroke-width=\"1.2\" stroke-opacity=\"0.6\" filter=\"url(#nvgf)\"/>");
  return p;
}

}  // namespace

std::string scatter_render_nova(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const ColourValues c = colour_values_of(o, f.n);
  std::string defs;
  svg_write_glow_defs(defs, kNovaFilters);
  // A starburst is five elements: about 660 bytes a point, three times the
  // plain reservation, which would otherwise regrow the page twice.
  scatter_frame_begin(f, o, kScatterPlainRight, defs, 700);
  const double s = at_least(o.point_size, 3.0);
  // The factor 0.707 is about the cosine of 45 degrees, so diag is the x and y share of a diagonal
  // arm 2.4 * s long. With s = 5, ray is 19 and diag about 8.48.
  const double ray = 3.8 * s, diag = (2.4 * s) * 0.707;
  std::string radius;
  push_fixed2(radius, s);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      write_point_group_start(w, f, i, o.x[i], o.y[i], o.labels);
      const int32_t px = f.px(o.x[i]), py = f.py(o.y[i]);
      // Rays start from the rounded pixel, not the exact coordinate, so they meet in the centre of
      // the circle.
      const double x = px, y = py;
      const uint32_t colour = ramp_colour(kNovaRamp, c.position(c.values[i]), kNovaRamp.front().colour);
      // One reservation covers all four rays, so a longer ray text or a fifth ray has to be
      // checked against kElementRoom.
      char* p = w.begin(MarkWriter::kElementRoom);
      const RayEnd cx{x, true}, cy{y, true};
      p = put_ray(p, cx, {y - ray, false}, cx, {y + ray, false}, colour, false);
      p = put_ray(p, {x - ray, false}, cy, {x + ray, false}, cy, colour, false);
      p = put_ray(p, {x - diag, false}, {y - diag, false}, {x + diag, false}, {y + diag, false}, colour, true);
      p = put_ray(p, {x + diag, false}, {y - diag, false}, {x - diag, false}, {y + diag, false}, colour, true);
      w.end(p);
      // SVG paints in document order, so the core comes last to lie over the crossing rays.
      w.lit("<circle cx=\"").i32(px).lit("\" cy=\"").i32(py).lit("\" r=\"");
      w.end(put_text(w.begin(radius.size()), radius));
      w.lit("\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"1\" filter=\"url(#nvcore)\"/></g>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
