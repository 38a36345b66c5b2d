// The 3D scatter: one element on its height at the centre, more on a
// k x k x k lattice filling the cube (column, then row, then layer).
#include "plot/default/_3d/depth_order.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/default/_3d/painter_kit.hpp"

namespace zq::plot {

using namespace kit3d;

Vec3f scatter3d_point(size_t position, size_t count, double value, double max_value) {
  return ScatterLayout(count)(position, value, max_value);
}

void scatter3d_paint(const Plot3dPaintInput* in) {
  if (!paintable(in) || in->visible.empty()) return;
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value);
  Prepared p = prepare_points(*in, ScatterLayout(in->visible.size()));
  for (size_t r : plot3d_far_first(p.depths)) in->painter->circle_filled(p.records[r].at, 9.0f, p.records[r].colour);
}

std::vector<HitPoint> scatter3d_hit_points(std::span<const double> values, double max_value,
                                           std::span<const size_t> visible, const Camera3d& camera,
                                           const PlotRect& rect) {
  return hits_of(values, max_value, visible, camera, rect, ScatterLayout(visible.size()));
}

}  // namespace zq::plot
