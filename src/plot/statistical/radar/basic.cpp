// The default radar: per series a translucent filled polygon with a solid
// outline and a dot on every vertex.
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

std::string render_radar_basic(const RadarOptions& o) {
  std::string opacity;
  push_fixed2(opacity, static_cast<double>(o.fill_alpha) / 255);
  RadarPageSpec spec;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    std::vector<RadarPoint> points;
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      radar_vertex_points(points, o.series[s].values, g, 0, g.axis_count);
      radar_group_start(w, s);
      radar_polygon_points(w, points);
      w.lit(" fill=\"#").hex6(c).lit("\" fill-opacity=\"").text(opacity).lit("\" stroke=\"#").hex6(c);
      w.lit("\" stroke-width=\"2\" stroke-linejoin=\"round\"/>");
      radar_draw_vertex_dots(w, points, c, 3.5);
      w.lit("</g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
