// The outline radars: every series an unfilled closed outline with a dot on
// every vertex, solid (lines) or dashed.
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

std::string render_outlines(const RadarOptions& o, uint64_t bytes_per_vertex, std::string_view stroke_attrs) {
  RadarPageSpec spec;
  spec.bytes_per_vertex = bytes_per_vertex;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    radar_draw_series_polygons(
        w, o, g, kDefaultPalette, {},
        [&](MarkWriter& m, size_t, uint32_t c) { m.lit(" fill=\"none\" stroke=\"#").hex6(c).text(stroke_attrs); },
        [](MarkWriter& m, std::span<const RadarPoint> points, uint32_t c) { radar_draw_vertex_dots(m, points, c, 3); });
  };
  return radar_page(o, spec);
}

}  // namespace

std::string render_radar_lines(const RadarOptions& o) {
  return render_outlines(o, 60, "\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>");
}

std::string render_radar_dashed(const RadarOptions& o) {
  return render_outlines(o, 70, "\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-dasharray=\"6,4\"/>");
}

}  // namespace zq::plot
