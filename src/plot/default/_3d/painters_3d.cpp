/*
 * Draws line, scatter and bar plots in a 3D view and tells where their elements land on screen. A
 * layout turns a place in the visible list and a value into a world point; Screen projects it and
 * maps it into the plot's rectangle. The painters keep what survives as records with a depth each,
 * then draw them in the order plot3d_far_first gives, so nearer marks cover farther ones. The
 * hit-point and single-point functions use the same layouts, so changing a layout moves the
 * drawing and its hit points together.
 */
#include "plot/default/_3d/painters_3d.hpp"

#include <cmath>

#include "plot/default/_3d/depth_order.hpp"
#include "plot/default/_3d/frame.hpp"

namespace zq::plot {
namespace {

using viewer::Point;
using viewer::Rgba;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The smallest k with k^root >= n (root 2 or 3).
size_t lattice_side(size_t n, int root) {
  auto power = [root](size_t k) { return root == 2 ? k * k : k * k * k; };
  // The floating-point root is an estimate that rounding can push off by one, so the integer loops
  // below settle it. For n = 9, root 2 gives 3, and root 3 gives ceil(2.08) = 3 because 2 * 2 * 2
  // = 8 is too few. n = 0 gives 0.
  auto k = static_cast<size_t>(root == 2 ? std::ceil(std::sqrt(static_cast<double>(n)))
                                         : std::ceil(std::cbrt(static_cast<double>(n))));
  while (k > 1 && power(k - 1) >= n) --k;
  while (power(k) < n) ++k;
  return k;
}

float fraction(size_t i, size_t of) { return static_cast<float>(i) / static_cast<float>(of); }

// One drawable element of a frame.
struct Record {
  Point at;     // the point; a bar's top
  Point base;   // bars only
  size_t index; // data index
  // Place in the visible list. It can run ahead of the record's own index, because skipped
  // elements leave no record.
  size_t position;
  bool selected;
  Rgba colour;
};

// The two vectors run in parallel: an index that plot3d_far_first returns for depths is used to
// subscript records, so both must grow together.
struct Prepared {
  std::vector<Record> records;  // in visible-list order
  std::vector<double> depths;
};

// The palette must not be empty because record_of takes the data index modulo its size.
bool paintable(const Plot3dPaintInput* in) {
  return in != nullptr && in->painter != nullptr && in->camera != nullptr && !in->palette.empty();
}

// The colour follows the data index, not the position, so an element keeps its colour when the
// visible list is filtered or reordered. base starts equal to at; only the bar painter replaces
// it.
Record record_of(const Plot3dPaintInput& in, size_t position, Point at) {
  size_t e = in.visible[position];
  bool selected = in.highlight == e;
  return {at, at, e, position, selected, selected ? kPlot3dSelected : in.palette[e % in.palette.size()]};
}

// The layouts, with their lattice side worked out once per frame.
struct LineLayout {
  size_t count;
  Vec3f operator()(size_t pos, double value, double max_value) const {
    // A lone point sits halfway along the axis, which also avoids dividing by count - 1 = 0.
    float t = count > 1 ? fraction(pos, count - 1) : 0.5f;
    return {plot3d_position(t), 0.0f, plot3d_value_height(value, max_value)};
  }
};

struct ScatterLayout {
  size_t k;
  explicit ScatterLayout(size_t count) : k(lattice_side(count, 3)) {}
  Vec3f operator()(size_t pos, double value, double max_value) const {
    // A lone element is the only one placed by its value; on a larger lattice the position alone
    // decides all three coordinates. Returning here also keeps k - 1 from being a zero divisor
    // below.
    if (k <= 1) return {0.0f, 0.0f, plot3d_value_height(value, max_value)};
    // With 9 elements k is 3, so position 5 falls in layer 0 with rest 5: column 2, row 1, giving
    // fractions 1, 0.5 and 0.
    size_t layer = pos / (k * k), rest = pos % (k * k);
    return {plot3d_position(fraction(rest % k, k - 1)), plot3d_position(fraction(rest / k, k - 1)),
            plot3d_position(fraction(layer, k - 1))};
  }
};

// Bars fill an e x e grid row by row. For 5 bars e is 3 and divisor 2, so position 4 is column 1,
// row 1, the middle of the floor. A single bar has e = 1, where the divisor of 1 yields fraction
// 0. The count must be at least 1 before the layout is called, since positions are taken modulo e.
struct BarLayout {
  size_t e, divisor;
  explicit BarLayout(size_t count) : e(lattice_side(count, 2)), divisor(e > 1 ? e - 1 : 1) {}
  Vec3f operator()(size_t pos, double value, double max_value) const {
    return {plot3d_position(fraction(pos % e, divisor)), plot3d_position(fraction(pos / e, divisor)),
            plot3d_value_height(value, max_value)};
  }
};

// Screen positions through one projector.
struct Screen {
  CameraProjector projector;
  PlotRect rect;
  Screen(const Camera3d& camera, const PlotRect& r) : projector(camera), rect(r) {}
  std::optional<Point> operator()(Vec3f w) const {
    auto p = projector.picture(w);
    if (!p) return std::nullopt;
    return plot3d_picture_to_screen(rect, *p);
  }
};

template <class Layout>
Prepared prepare_points(const Plot3dPaintInput& in, const Layout& place) {
  Prepared out;
  const Screen screen(*in.camera, in.rect);
  const size_t n = in.visible.size();
  out.records.reserve(n);
  out.depths.reserve(n);
  for (size_t pos = 0; pos < n; ++pos) {
    size_t e = in.visible[pos];
    // An index past the values is skipped, yet pos still advances, so the remaining elements keep
    // their places in the layout.
    if (e >= in.values.size()) continue;
    Vec3f w = place(pos, in.values[e], in.max_value);
    auto at = screen(w);
    if (!at || !finite(*at)) continue;
    out.records.push_back(record_of(in, pos, *at));
    // The depth comes from the world point through the same projector that placed it on screen.
    out.depths.push_back(screen.projector.depth(w));
  }
  return out;
}

// Each hit carries the data index e, not the visible position, so it still names the right value
// when the list is filtered or reordered. Elements without a value or a projection yield no hit,
// so the result can be shorter than visible.
template <class Layout>
std::vector<HitPoint> hits_of(std::span<const double> values, double max_value, std::span<const size_t> visible,
                              const Camera3d& camera, const PlotRect& rect, const Layout& place) {
  std::vector<HitPoint> out;
  out.reserve(visible.size());
  const Screen screen(camera, rect);
  for (size_t pos = 0; pos < visible.size(); ++pos) {
    size_t e = visible[pos];
    if (e >= values.size()) continue;
    if (auto at = screen(place(pos, values[e], max_value))) out.push_back({at->x, at->y, e});
  }
  return out;
}

}  // namespace

Vec3f line3d_point(size_t position, size_t count, double value, double max_value) {
  return LineLayout{count}(position, value, max_value);
}

Vec3f scatter3d_point(size_t position, size_t count, double value, double max_value) {
  return ScatterLayout(count)(position, value, max_value);
}

Vec3f bar3d_top(size_t position, size_t count, double value, double max_value) {
  return BarLayout(count)(position, value, max_value);
}

void line3d_paint(const Plot3dPaintInput* in) {
  if (!paintable(in) || in->visible.size() < 2) return;
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value);
  Prepared p = prepare_points(*in, LineLayout{in->visible.size()});
  // Each point joins its predecessor in the visible list when that one is
  // drawn too: records are in list order, so it is the record just before.
  for (size_t r : plot3d_far_first(p.depths)) {
    const Record& rec = p.records[r];
    // The position test breaks the line at a gap: with positions 0, 1 and 3 recorded, the last
    // sees 1 + 1 != 3 and draws no segment. A segment is painted at its later point's turn, before
    // that point's dot, so the dot covers the line's end.
    if (r > 0 && p.records[r - 1].position + 1 == rec.position)
      in->painter->line(p.records[r - 1].at, rec.at, rec.selected ? 4.5f : 3.5f, rec.colour);
    in->painter->circle_filled(rec.at, rec.selected ? 8.0f : 6.0f, rec.colour);
    if (rec.selected) in->painter->circle_stroke(rec.at, 10.0f, 2.0f, kLine3dRing);
  }
}

void scatter3d_paint(const Plot3dPaintInput* in) {
  if (!paintable(in) || in->visible.empty()) return;
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value);
  Prepared p = prepare_points(*in, ScatterLayout(in->visible.size()));
  for (size_t r : plot3d_far_first(p.depths)) in->painter->circle_filled(p.records[r].at, 9.0f, p.records[r].colour);
}

void bar3d_paint(const Plot3dPaintInput* in) {
  // Unlike the line and the scatter, an empty visible list still gets its frame; the loop below
  // then never calls the layout.
  if (!paintable(in)) return;
  plot3d_paint_frame(*in->painter, *in->camera, in->rect, in->max_value);
  Prepared p;
  const size_t n = in->visible.size();
  const BarLayout place(n);
  const Screen screen(*in->camera, in->rect);
  p.records.reserve(n);
  p.depths.reserve(n);
  for (size_t pos = 0; pos < n; ++pos) {
    size_t e = in->visible[pos];
    if (e >= in->values.size()) continue;
    Vec3f top = place(pos, in->values[e], in->max_value);
    auto t = screen(top);
    // The foot shares the top's x and y, so the bar is upright in world space. Both ends must
    // project to finite points, or the whole bar is dropped.
    auto b = screen({top.x, top.y, -0.25f});
    if (!t || !b || !finite(*t) || !finite(*b)) continue;
    Record rec = record_of(*in, pos, *t);
    rec.base = *b;
    p.records.push_back(rec);
    // Bars are ordered by the depth of their tops alone.
    p.depths.push_back(screen.projector.depth(top));
  }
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

std::vector<HitPoint> line3d_hit_points(std::span<const double> values, double max_value,
                                        std::span<const size_t> visible, const Camera3d& camera,
                                        const PlotRect& rect) {
  // Matches line3d_paint, which draws nothing for fewer than two visible elements.
  if (visible.size() < 2) return {};
  return hits_of(values, max_value, visible, camera, rect, LineLayout{visible.size()});
}

std::vector<HitPoint> scatter3d_hit_points(std::span<const double> values, double max_value,
                                           std::span<const size_t> visible, const Camera3d& camera,
                                           const PlotRect& rect) {
  return hits_of(values, max_value, visible, camera, rect, ScatterLayout(visible.size()));
}

std::vector<HitPoint> bar3d_hit_points(std::span<const double> values, double max_value,
                                       std::span<const size_t> visible, const Camera3d& camera,
                                       const PlotRect& rect) {
  return hits_of(values, max_value, visible, camera, rect, BarLayout(visible.size()));
}

}  // namespace zq::plot
