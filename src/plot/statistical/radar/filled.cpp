// The filled radar: translucent polygons without outline, painted from the
// largest series total to the smallest so the smaller areas stay on top.
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

std::string render_radar_filled(const RadarOptions& o) {
  std::string opacity;
  push_fixed2(opacity, radar_clamped_opacity(o.fill_alpha, 1.5, 0.18, 0.85));
  RadarPageSpec spec;
  spec.bytes_per_vertex = 60;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    // Every value counts, also those beyond the axes; equal totals keep list
    // order and NaN totals go last.
    std::vector<double> totals(g.series_count, 0.0);
    for (size_t s = 0; s < g.series_count; ++s)
      for (double v : o.series[s].values) totals[s] += v;
    std::vector<RadarPoint> points;
    for (size_t s : sort_order_permutation(g.series_count, totals, {}, "desc")) {
      radar_vertex_points(points, o.series[s].values, g, 0, g.axis_count);
      radar_group_start(w, s);
      radar_polygon_points(w, points);
      w.lit(" fill=\"#").hex6(radar_colour(o, s)).lit("\" fill-opacity=\"").text(opacity);
      w.lit("\" stroke=\"none\"/></g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
