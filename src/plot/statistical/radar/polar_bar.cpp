// The polar-bar radar: around each axis the series stand side by side as
// wedges from the centre, each as long as its value on the radar's scale.
#include <cmath>

#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The share of an axis's sector that its bars fill together.
constexpr double kGroupShare = 0.78;

}  // namespace

std::string render_radar_polar_bar(const RadarOptions& o) {
  std::string opacity;
  push_fixed2(opacity, radar_clamped_opacity(o.fill_alpha, 1.6, 0.35, 0.95));
  RadarPageSpec spec;
  spec.bytes_per_vertex = 120;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    const double n = static_cast<double>(g.axis_count);
    const double group = kTwoPi / n * kGroupShare;
    const double bar = group / static_cast<double>(g.series_count);
    const double half = bar * 0.5;
    char centre[56];
    char* e = put_lit(centre, "<path d=\"M ");
    e = put_fixed2(e, g.cx);
    *e++ = ' ';
    e = put_fixed2(e, g.cy);
    const std::string_view start(centre, static_cast<size_t>(e - centre));
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      const double offset = static_cast<double>(s) * bar + (bar * 0.5 - group * 0.5);
      const std::span<const double> values = o.series[s].values;
      radar_group_start(w, s);
      for (size_t i = 0; i < g.axis_count; ++i) {
        const double r = radar_reach(i < values.size() ? values[i] : 0.0, g);
        if (!(r > 0)) continue;
        const double mid = radar_axis_angle(i, g.axis_count) - offset;
        const double a1 = mid - half;
        const double a2 = mid + half;
        char* p = w.begin(320);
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
