// The gradient radar: every series an area filled with a radial gradient of
// its colour, strong in the middle and fading to the edge, outlined and
// dotted in the solid colour.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

std::string render_radar_gradient(const RadarOptions& o) {
  RadarPageSpec spec;
  spec.fill_middle = 0.85;  // the gradient's stops
  spec.fill_edge = 0.05;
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
    radar_draw_series_polygons(
        w, o, g, kDefaultPalette, {},
        [](MarkWriter& m, size_t k, uint32_t c) {
          m.lit(" fill=\"url(#zq-rad-").i32(sat_sum(static_cast<int64_t>(k))).lit(")\" stroke=\"#").hex6(c);
          m.lit("\" stroke-width=\"1.8\" stroke-linejoin=\"round\"/>");
        },
        [](MarkWriter& m, std::span<const RadarPoint> points, uint32_t c) { radar_draw_vertex_dots(m, points, c, 3); });
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
