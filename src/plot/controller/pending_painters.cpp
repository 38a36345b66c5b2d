#include "plot/controller/pending_painters.hpp"

namespace zq::plot::pending {

void choropleth_paint_native(const ChartPaintInput*) {}
void choropleth_render_fast_svg(std::string&, std::span<const double>, std::span<const std::string>, int32_t, int32_t,
                                int32_t, double, bool) {}
void bubble_map_paint_native(const ChartPaintInput*) {}
void bubble_map_render_fast_svg(std::string&, std::span<const double>, std::span<const std::string>, int32_t, int32_t,
                                int32_t, double, bool) {}
void globe_paint(const Plot3dPaintInput*) {}
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&) {
  return {};
}

}  // namespace zq::plot::pending
