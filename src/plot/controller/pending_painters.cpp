/*
 * Gives the globe a non-null painter, which registration requires, that draws nothing, and a
 * hit-point function that finds nothing.
 */
#include "plot/controller/pending_painters.hpp"

namespace zq::plot::pending {

void globe_paint(const Plot3dPaintInput*) {}
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&) {
  return {};
}

}  // namespace zq::plot::pending
