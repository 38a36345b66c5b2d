// The default radar: per series a translucent filled polygon with a solid
// outline and a dot on every vertex.
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

std::string render_radar_basic(const RadarOptions& o) {
  std::string opacity;
  push_fixed2(opacity, static_cast<double>(o.fill_alpha) / 255);
  RadarPageSpec spec;
  spec.fill_middle = spec.fill_edge = static_cast<double>(o.fill_alpha) / 255;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    radar_draw_series_polygons(
        w, o, g, kDefaultPalette, {},
        [&](MarkWriter& m, size_t, uint32_t c) {
          m.lit(" fill=\"#").hex6(c).lit("\" fill-opacity=\"").text(opacity).lit("\" stroke=\"#").hex6(c);
          m.lit("\" stroke-width=\"2\" stroke-linejoin=\"round\"/>");
        },
        [](MarkWriter& m, std::span<const RadarPoint> points, uint32_t c) { radar_draw_vertex_dots(m, points, c, 3.5); });
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
