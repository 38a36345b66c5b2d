// The markers radar: a faint outline per series with a hollow white marker
// ringed in the series colour on every vertex.
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

void radar_draw_markers(MarkWriter& w, std::span<const RadarPoint> points, uint32_t colour, double marker_radius) {
  char radius[24];
  const size_t radius_len = static_cast<size_t>(put_fixed2(radius, marker_radius) - radius);
  for (const RadarPoint& q : points) {
    char* p = w.begin(160);
    p = put_lit(p, "<circle cx=\"");
    p = put_fixed2(p, q.x);
    p = put_lit(p, "\" cy=\"");
    p = put_fixed2(p, q.y);
    p = put_lit(p, "\" r=\"");
    std::memcpy(p, radius, radius_len);
    p += radius_len;
    p = put_lit(p, "\" fill=\"#ffffff\" stroke=\"#");
    p = put_hex6(p, colour);
    w.end(put_lit(p, "\" stroke-width=\"2\"/>"));
  }
}

}  // namespace

std::string render_radar_markers(const RadarOptions& o) {
  RadarPageSpec spec;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    std::vector<RadarPoint> points;
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      radar_vertex_points(points, o.series[s].values, g, 0, g.axis_count);
      radar_group_start(w, s);
      radar_polygon_points(w, points);
      w.lit(" fill=\"none\" stroke=\"#").hex6(c);
      w.lit("\" stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke-opacity=\"0.7\"/>");
      radar_draw_markers(w, points, c, 5.5);
      w.lit("</g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
