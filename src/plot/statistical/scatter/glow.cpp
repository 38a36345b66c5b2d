/*
 * Draws a point as one blurred circle whose colour comes from its place on a fixed colour scale.
 * The filter definition is built first, because scatter_frame_begin writes it into the page head
 * part before any circle refers to it by id.
 */
#include "plot/statistical/scatter/glow.hpp"

#include <array>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/scatter/colour_values.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

constexpr std::array<RampStop, 6> kGlowScale = {{
    {0.0, 0x22D3EE},
    {0.2, 0x818CF8},
    {0.4, 0xEC4899},
    {0.6, 0xF97316},
    {0.8, 0xFACC15},
    {1.0, 0x34D399},
}};

// The region reaches 120% beyond the shape on both sides, 120 + 100 + 120 = 340, so the blur has
// room. The circles below repeat the id in their filter attribute.
constexpr GlowFilter kGlow{"zqgf", "-120%", "-120%", "340%", "340%", "3.5"};

}  // namespace

std::string scatter_render_glow(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const ColourValues c = colour_values_of(o, f.n);
  std::string defs;
  svg_write_glow_defs(defs, std::span(&kGlow, 1));
  scatter_frame_begin(f, o, kScatterPlainRight, defs);
  std::string radius;
  push_fixed2(radius, at_least(o.point_size, 2.5));
  {
    // The writer's block closes before scatter_frame_finish appends the page end to the same
    // canvas.
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      write_point_group_start(w, f, i, o.x[i], o.y[i], o.labels);
      const uint32_t colour = ramp_colour(kGlowScale, c.position(c.values[i]), kGlowScale.back().colour);
      w.lit("<circle cx=\"").i32(f.px(o.x[i])).lit("\" cy=\"").i32(f.py(o.y[i])).lit("\" r=\"");
      w.end(put_text(w.begin(radius.size()), radius));
      w.lit("\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"0.92\" filter=\"url(#zqgf)\"/></g>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
