// The 3D line: the visible elements along world x at y = 0, their values as
// heights, each joined to its predecessor in the visible list.
#include "plot/default/_3d/depth_order.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/default/_3d/painter_kit.hpp"

namespace zq::plot {

using namespace kit3d;

Vec3f line3d_point(size_t position, size_t count, double value, double max_value) {
  return LineLayout{count}(position, value, max_value);
}

void line3d_paint(const Plot3dPaintInput* in) {
  if (!paintable(in) || in->visible.size() < 2) return;
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value);
  Prepared p = prepare_points(*in, LineLayout{in->visible.size()});
  // Records are in list order: a point's predecessor, when drawn, is the
  // record just before it. A point left out breaks the line there.
  for (size_t r : plot3d_far_first(p.depths)) {
    const Record& rec = p.records[r];
    if (r > 0 && p.records[r - 1].position + 1 == rec.position)
      in->painter->line(p.records[r - 1].at, rec.at, rec.selected ? 4.5f : 3.5f, rec.colour);
    in->painter->circle_filled(rec.at, rec.selected ? 8.0f : 6.0f, rec.colour);
    if (rec.selected) in->painter->circle_stroke(rec.at, 10.0f, 2.0f, kLine3dRing);
  }
}

std::vector<HitPoint> line3d_hit_points(std::span<const double> values, double max_value,
                                        std::span<const size_t> visible, const Camera3d& camera,
                                        const PlotRect& rect) {
  if (visible.size() < 2) return {};
  return hits_of(values, max_value, visible, camera, rect, LineLayout{visible.size()});
}

}  // namespace zq::plot
