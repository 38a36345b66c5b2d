// The gradient radar: every series an area filled with a radial gradient of
// its colour, strong in the middle and fading to the edge, outlined and
// dotted in the solid colour.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

std::string render_radar_gradient(const RadarOptions& o) {
  RadarPageSpec spec;
  spec.bytes_per_vertex = 90;
  spec.defs = [&](MarkWriter& w, const RadarGeometry& g) {
    std::string& out = w.out();
    out.append("<defs>");
    for (size_t k = 0; k < g.series_count; ++k) {
      const uint32_t c = radar_colour(o, k);
      const GradientStop stops[] = {{"0%", c, "0.85"}, {"100%", c, "0.05"}};
      svg_write_radial_gradient(out, "zq-rad-", k, stops);
    }
    out.append("</defs>");
  };
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    std::vector<RadarPoint> points;
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      radar_vertex_points(points, o.series[s].values, g, 0, g.axis_count);
      radar_group_start(w, s);
      radar_polygon_points(w, points);
      w.lit(" fill=\"url(#zq-rad-").i32(sat_sum(static_cast<int64_t>(s))).lit(")\" stroke=\"#").hex6(c);
      w.lit("\" stroke-width=\"1.8\" stroke-linejoin=\"round\"/>");
      radar_draw_vertex_dots(w, points, c, 3);
      w.lit("</g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
