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
  spec.fill_middle = spec.fill_edge = radar_clamped_opacity(o.fill_alpha, 1.5, 0.18, 0.85);
  spec.bytes_per_vertex = 60;
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    // Every value counts, also those beyond the axes; equal totals keep list
    // order and NaN totals go last.
    std::vector<double> totals(g.series_count, 0.0);
    for (size_t s = 0; s < g.series_count; ++s)
      for (double v : o.series[s].values) totals[s] += v;
    const std::vector<size_t> order = sort_order_permutation(g.series_count, totals, {}, "desc");
    radar_draw_series_polygons(
        w, o, g, kDefaultPalette, order,
        [&](MarkWriter& m, size_t, uint32_t c) {
          m.lit(" fill=\"#").hex6(c).lit("\" fill-opacity=\"").text(opacity).lit("\" stroke=\"none\"/>");
        },
        [](MarkWriter&, std::span<const RadarPoint>, uint32_t) {});
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
