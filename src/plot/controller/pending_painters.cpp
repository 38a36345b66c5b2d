#include "plot/controller/pending_painters.hpp"

namespace zq::plot::pending {

void globe_paint(const Plot3dPaintInput*) {}
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&) {
  return {};
}

void line3d_paint(const Plot3dPaintInput*) {}
void scatter3d_paint(const Plot3dPaintInput*) {}
void bar3d_paint(const Plot3dPaintInput*) {}
std::vector<HitPoint> line3d_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                        const PlotRect&) {
  return {};
}
std::vector<HitPoint> scatter3d_hit_points(std::span<const double>, double, std::span<const size_t>,
                                           const Camera3d&, const PlotRect&) {
  return {};
}
std::vector<HitPoint> bar3d_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&) {
  return {};
}

}  // namespace zq::plot::pending
