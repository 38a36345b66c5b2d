// The polar-bar radar: around each axis the series stand side by side as
// wedges from the zero ring (the centre on the design's rings), outward for
// a value above 0 and inward for one below, each as long as its value on
// the radar's scale.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The share of an axis's sector that its bars fill together.
constexpr double kGroupShare = 0.78;

// A direction from the centre: the cosine and sine of its angle.
struct Direction {
  double c;
  double s;
};

// "x y" of the point in direction d, r px from the centre.
char* put_arc_point(char* p, const RadarGeometry& g, double r, Direction d) {
  p = put_fixed2(p, g.cx + r * d.c);
  *p++ = ' ';
  return put_fixed2(p, g.cy - r * d.s);
}

// " A r r 0 0 {sweep} x y": the arc of radius r to direction d.
char* put_arc(char* p, const RadarGeometry& g, double r, Direction d, std::string_view sweep) {
  p = put_lit(p, " A ");
  p = put_fixed2(p, r);
  *p++ = ' ';
  p = put_fixed2(p, r);
  p = put_lit(p, " 0 0 ");
  std::memcpy(p, sweep.data(), sweep.size());
  p += sweep.size();
  *p++ = ' ';
  return put_arc_point(p, g, r, d);
}

// "<path d=\"M ...": the band of the ring between radii inner and outer
// from angle a1 to a2 (apart from the wedges' loop, which stays small).
[[gnu::noinline]] char* put_band(char* p, const RadarGeometry& g, double inner, double outer, double a1, double a2) {
  const Direction d1{std::cos(a1), std::sin(a1)};
  const Direction d2{std::cos(a2), std::sin(a2)};
  p = put_lit(p, "<path d=\"M ");
  p = put_arc_point(p, g, inner, d1);
  p = put_lit(p, " L ");
  p = put_arc_point(p, g, outer, d1);
  p = put_arc(p, g, outer, d2, "0");
  p = put_lit(p, " L ");
  p = put_arc_point(p, g, inner, d2);
  return put_arc(p, g, inner, d1, "1");
}

// The wedge of series s on axis i: from radius `inner` to `outer`, angles
// a1 to a2; false where nothing is drawn.
struct Wedge {
  double inner = 0.0, outer = 0.0, a1 = 0.0, a2 = 0.0;
};
bool wedge_of(const RadarOptions& o, const RadarGeometry& g, size_t s, size_t i, Wedge& w) {
  const double group = kTwoPi / static_cast<double>(g.axis_count) * kGroupShare;
  const double bar = group / static_cast<double>(g.series_count);
  const double offset = static_cast<double>(s) * bar + (bar * 0.5 - group * 0.5);
  const std::span<const double> values = o.series[s].values;
  const double v = i < values.size() ? values[i] : 0.0;
  double r = radar_reach(v, g);
  double inner = 0.0;
  if (g.axis.kept) {
    if (!(r > 0)) return false;
  } else {
    // From the zero ring, at least a pixel long for a value that is not 0.
    if (!(v != 0)) return false;
    const double zero = radar_reach(0.0, g);
    if (std::fabs(r - zero) < 1) r = std::clamp(zero + (v > 0 ? 1.0 : -1.0), 0.0, g.radius);
    inner = std::min(r, zero);
    r = std::max(r, zero);
  }
  const double mid = radar_axis_angle(i, g.axis_count) - offset;
  w = {inner, r, mid - bar * 0.5, mid + bar * 0.5};
  return true;
}

// What the wedges paint at a point over `behind`: only the wedges round
// the axis nearest to it can hold it (each axis' wedges fill less than its
// sector), each at `opacity`.
std::optional<uint32_t> wedges_paint(const RadarOptions& o, const RadarGeometry& g, RadarPoint q, uint32_t behind,
                                     double opacity) {
  const double dx = q.x - g.cx, dy = g.cy - q.y;
  const double rho = std::hypot(dx, dy), angle = std::atan2(dy, dx);
  const double n = static_cast<double>(g.axis_count);
  const double turned = (radar_axis_angle(0, g.axis_count) - angle) / kTwoPi;
  const size_t i = static_cast<size_t>(std::round((turned - std::floor(turned)) * n)) % g.axis_count;
  Wedge w;
  std::optional<uint32_t> paint;
  for (size_t s = 0; s < g.series_count; ++s) {
    if (!wedge_of(o, g, s, i, w) || rho < w.inner || rho > w.outer) continue;
    // The point's angle brought within a turn above the wedge's start.
    const double turns = std::floor((angle - w.a1) / kTwoPi);
    if (angle - turns * kTwoPi <= w.a2) paint = mix_colours(paint.value_or(behind), radar_colour(o, s), opacity);
  }
  return paint;
}

}  // namespace

std::string render_radar_polar_bar(const RadarOptions& o) {
  std::string opacity;
  const double wedge_opacity = radar_clamped_opacity(o.fill_alpha, 1.6, 0.35, 0.95);
  push_fixed2(opacity, wedge_opacity);
  RadarPageSpec spec;
  spec.bytes_per_vertex = 120;
  spec.paint_at = [&o, wedge_opacity](const RadarGeometry& g, RadarPoint q, uint32_t behind) {
    return wedges_paint(o, g, q, behind, wedge_opacity);
  };
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    char centre[56];
    char* e = put_lit(centre, "<path d=\"M ");
    e = put_fixed2(e, g.cx);
    *e++ = ' ';
    e = put_fixed2(e, g.cy);
    const std::string_view start(centre, static_cast<size_t>(e - centre));
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      radar_group_start(w, s);
      Wedge wedge;
      for (size_t i = 0; i < g.axis_count; ++i) {
        if (!wedge_of(o, g, s, i, wedge)) continue;
        const double r = wedge.outer, inner = wedge.inner, a1 = wedge.a1, a2 = wedge.a2;
        char* p = w.begin(480);
        if (inner <= 0) {
          std::memcpy(p, start.data(), start.size());
          p += start.size();
          p = put_lit(p, " L ");
          p = put_fixed2(p, g.cx + r * std::cos(a1));
          *p++ = ' ';
          p = put_fixed2(p, g.cy - r * std::sin(a1));
          p = put_lit(p, " A ");
          p = put_fixed2(p, r);
          *p++ = ' ';
          p = put_fixed2(p, r);
          p = put_lit(p, " 0 0 0 ");
          p = put_fixed2(p, g.cx + r * std::cos(a2));
          *p++ = ' ';
          p = put_fixed2(p, g.cy - r * std::sin(a2));
        } else {
          p = put_band(p, g, inner, r, a1, a2);
        }
        p = put_lit(p, " Z\" fill=\"#");
        p = put_hex6(p, c);
        p = put_lit(p, "\" fill-opacity=\"");
        std::memcpy(p, opacity.data(), opacity.size());
        p += opacity.size();
        p = put_lit(p, "\" stroke=\"#");
        p = put_hex6(p, c);
        w.end(put_lit(p, "\" stroke-width=\"1\"/>"));
      }
      w.lit("</g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
