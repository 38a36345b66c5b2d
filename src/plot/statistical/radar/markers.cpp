// The markers radar: a faint outline per series with a hollow white marker
// ringed in the series colour on every vertex.
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

// The radius is the same for every point, so it is formatted once and its bytes copied into each
// circle. The buffer is not treated as a terminated string; its length comes from the end pointer
// put_fixed2 returns.
void radar_draw_markers(MarkWriter& w, std::span<const RadarPoint> points, uint32_t colour, double marker_radius) {
  char radius[24];
  const size_t radius_len = static_cast<size_t>(put_fixed2(radius, marker_radius) - radius);
  for (const RadarPoint& q : points) {
    char* p = put_radar_circle_start(w.begin(160), q);
    std::memcpy(p, radius, radius_len);
    p += radius_len;
    // The opaque white covers the outline beneath, because the marks are written after the
    // polygon.
    p = put_lit(p, "\" fill=\"#ffffff\" stroke=\"#");
    p = put_hex6(p, colour);
    w.end(put_lit(p, "\" stroke-width=\"2\"/>"));
  }
}

}  // namespace

std::string render_radar_markers(const RadarOptions& o) {
  RadarPageSpec spec;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    radar_draw_series_polygons(
        w, o, g, kDefaultPalette, {},
        [](MarkWriter& m, size_t, uint32_t c) {
          // The stroke opacity fades only the outline; the markers keep the full colour.
          m.lit(" fill=\"none\" stroke=\"#").hex6(c);
          m.lit("\" stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke-opacity=\"0.7\"/>");
        },
        [](MarkWriter& m, std::span<const RadarPoint> points, uint32_t c) { radar_draw_markers(m, points, c, 5.5); });
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
