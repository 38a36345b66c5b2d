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
    std::vector<RadarPoint> points;
    for (size_t s = 0; s < g.series_count; ++s) {
      const uint32_t c = radar_colour(o, s);
      radar_vertex_points(points, o.series[s].values, g, 0, g.axis_count);
      radar_group_start(w, s);
      radar_polygon_points(w, points);
      w.lit(" fill=\"none\" stroke=\"#").hex6(c).text(stroke_attrs);
      radar_draw_vertex_dots(w, points, c, 3);
      w.lit("</g>");
    }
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
