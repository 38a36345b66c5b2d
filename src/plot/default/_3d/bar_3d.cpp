// The 3D bars: an e x e grid on the floor, each bar a thick segment from the
// plane of zero (the floor, unless a value is negative) to its value's
// height with a dot at either end.
#include "plot/default/_3d/depth_order.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/default/_3d/painter_kit.hpp"

namespace zq::plot {

using namespace kit3d;

// The layout gets only the count here, without the least drawn value that bar3d_paint passes to
// its own.
Vec3f bar3d_top(size_t position, size_t count, double value, double max_value) {
  return BarLayout(count)(position, value, max_value);
}

void bar3d_paint(const Plot3dPaintInput* in) {
  // Has to come first, since the input, its painter and its camera are dereferenced right after.
  if (!paintable(in)) return;
  const double least = least_drawn_value(in->values, in->visible);
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value, least);
  const size_t n = in->visible.size();
  // The frame and the layout take the same least value, so the bars stand on the scale the frame
  // was given.
  const BarLayout place(n, least);
  const float zero = place.zero(in->max_value);
  const Screen screen(*in->camera, in->rect);
  Prepared p;
  p.records.reserve(n);
  p.depths.reserve(n);
  for (size_t pos = 0; pos < n; ++pos) {
    size_t e = in->visible[pos];
    // A skipped element still uses up its position, so the other bars keep their grid places.
    if (e >= in->values.size()) continue;
    Vec3f top = place(pos, in->values[e], in->max_value);
    auto t = screen(top);
    auto b = screen({top.x, top.y, zero});
    // A bar needs both ends on screen; if either fails to project, the whole bar is left out.
    if (!t || !b || !finite(*t) || !finite(*b)) continue;
    Record rec = record_of(*in, pos, *t);
    rec.base = *b;
    p.records.push_back(rec);
    // Pushed in step with the record, so an index from the depth order also picks the right
    // record. The top alone decides a bar's depth.
    p.depths.push_back(screen.projector.depth(top));
  }
  // Far bars are drawn first so that nearer ones cover them.
  for (size_t r : plot3d_far_first(p.depths)) {
    const Record& rec = p.records[r];
    in->painter->line(rec.base, rec.at, rec.selected ? 8.0f : 5.5f, rec.colour);
    in->painter->circle_filled(rec.base, rec.selected ? 6.0f : 4.5f, rec.colour);
    in->painter->circle_filled(rec.at, rec.selected ? 7.5f : 5.5f, rec.colour);
    if (rec.selected) {
      in->painter->circle_stroke(rec.at, 9.5f, 2.0f, kBar3dRing);
      in->painter->circle_stroke(rec.base, 8.0f, 2.0f, kBar3dRing);
    }
  }
}

std::vector<HitPoint> bar3d_hit_points(std::span<const double> values, double max_value,
                                       std::span<const size_t> visible, const Camera3d& camera,
                                       const PlotRect& rect) {
  // Uses the same count and least value as bar3d_paint, so the layout puts each bar where it was
  // painted.
  return hits_of(values, max_value, visible, camera, rect, BarLayout(visible.size(), least_drawn_value(values, visible)));
}

}  // namespace zq::plot
