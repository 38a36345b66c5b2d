/*
 * Draws one glowing circle per point, with colour and radius both driven by how near the point
 * lies to the middle of the frame's data range. Distances are taken as fractions of each axis
 * range, so the units of x and y don't matter. The glow definition goes in as the frame begins,
 * and the circles then refer to it by id.
 */
#include "plot/statistical/scatter/stellar.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// The first field is the filter id; the url(#stlgf) written on each circle must match it.
constexpr GlowFilter kStellarGlow{"stlgf", "-150%", "-150%", "400%", "400%", "4.5"};

// Amber to gold as w (1 at the centre of the data, 0 from 0.7 out) rises.
uint32_t stellar_colour(double w) {
  if (w > 0.7) {
    const double u = (w - 0.7) / 0.3;
    const uint32_t red = std::min(255u, 251u + static_cast<uint32_t>(4.0 * u));
    const uint32_t green = std::min(255u, 191u + static_cast<uint32_t>(64.0 * u));
    return red << 16 | green << 8 | 0x24;
  }
  // Adds 0 to 6 to the red byte 0xF5, which can't carry out of it: w = 0.6 gives 4, so 0xF99E0B.
  if (w > 0.35) return 0xF59E0B + static_cast<uint32_t>((w - 0.35) / 0.35 * 6.0) * 0x10000;
  return 0xD97706;
}

}  // namespace

std::string scatter_render_stellar(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  std::string defs;
  svg_write_glow_defs(defs, std::span(&kStellarGlow, 1));
  scatter_frame_begin(f, o, kScatterPlainRight, defs);
  const double cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2;
  // The floor keeps a range of zero width from dividing by zero below.
  const double sx = at_least(f.x1 - f.x0, 1e-9), sy = at_least(f.y1 - f.y0, 1e-9);
  const double base = at_least(o.point_size, 2.0);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      const double dx = (o.x[i] - cx) / sx, dy = (o.y[i] - cy) / sy;
      const double d = std::sqrt(dx * dx + dy * dy);
      // A corner of the range has d = 0.707 and closeness 0; the middle of an edge has d = 0.5 and
      // closeness 0.29, adding about 0.7 to the radius.
      const double closeness = 1.0 - (d < 0.7 ? d : 0.7) / 0.7;  // a NaN d counts as 0.7
      write_point_group_start(w, f, i, o.x[i], o.y[i], o.labels);
      w.lit("<circle cx=\"").i32(f.px(o.x[i])).lit("\" cy=\"").i32(f.py(o.y[i])).lit("\" r=\"");
      w.fixed2(base + 2.5 * closeness).lit("\" fill=\"#").hex6(stellar_colour(closeness));
      w.lit("\" fill-opacity=\"0.93\" filter=\"url(#stlgf)\"/></g>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
