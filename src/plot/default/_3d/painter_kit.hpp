// What the three native 3D painters share: their layouts, the per-frame
// records and the hit-point loop. Internal to this folder.
#pragma once
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "plot/controller/paint_input.hpp"
#include "plot/default/_3d/camera.hpp"
#include "plot/default/_3d/painters_3d.hpp"

namespace zq::plot::kit3d {

using viewer::Point;
using viewer::Rgba;

inline bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The smallest k with k^root >= n (root 2 or 3), exact whatever the
// rounding of the root.
inline size_t lattice_side(size_t n, int root) {
  auto power = [root](size_t k) { return root == 2 ? k * k : k * k * k; };
  auto k = static_cast<size_t>(root == 2 ? std::ceil(std::sqrt(static_cast<double>(n)))
                                         : std::ceil(std::cbrt(static_cast<double>(n))));
  while (k > 1 && power(k - 1) >= n) --k;
  while (power(k) < n) ++k;
  return k;
}

inline float fraction(size_t i, size_t of) { return static_cast<float>(i) / static_cast<float>(of); }

// The layouts, their lattice side worked out once per frame.
struct LineLayout {
  size_t count;
  Vec3f operator()(size_t pos, double value, double max_value) const {
    float t = count > 1 ? fraction(pos, count - 1) : 0.5f;
    return {plot3d_position(t), 0.0f, plot3d_value_height(value, max_value)};
  }
};

struct ScatterLayout {
  size_t k;
  explicit ScatterLayout(size_t count) : k(lattice_side(count, 3)) {}
  Vec3f operator()(size_t pos, double value, double max_value) const {
    if (k <= 1) return {0.0f, 0.0f, plot3d_value_height(value, max_value)};
    size_t layer = pos / (k * k), rest = pos % (k * k);
    return {plot3d_position(fraction(rest % k, k - 1)), plot3d_position(fraction(rest / k, k - 1)),
            plot3d_position(fraction(layer, k - 1))};
  }
};

// Bars stand on a value axis from zero: `least` is 0, or the smallest
// value drawn where one is negative, so that it hangs below the plane of
// zero as far as its value reaches.
struct BarLayout {
  size_t e, divisor;
  double least;
  explicit BarLayout(size_t count, double least_value = 0.0)
      : e(lattice_side(count, 2)), divisor(e > 1 ? e - 1 : 1), least(least_value) {}
  Vec3f operator()(size_t pos, double value, double max_value) const {
    return {plot3d_position(fraction(pos % e, divisor)), plot3d_position(fraction(pos / e, divisor)),
            plot3d_axis_height(value, least, max_value)};
  }
  // The height of the plane of zero.
  float zero(double max_value) const { return plot3d_axis_height(0.0, least, max_value); }
};

// The least of 0 and the finite values the visible indices name.
inline double least_drawn_value(std::span<const double> values, std::span<const size_t> visible) {
  double least = 0.0;
  for (size_t e : visible)
    if (e < values.size() && std::isfinite(values[e]) && values[e] < least) least = values[e];
  return least;
}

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

// One drawable element of a frame.
struct Record {
  Point at;    // the point; a bar's top
  Point base;  // bars only
  size_t index;
  size_t position;  // in the visible list
  bool selected;
  Rgba colour;
};

// Records in visible-list order with their camera depths.
struct Prepared {
  std::vector<Record> records;
  std::vector<double> depths;
};

inline bool paintable(const Plot3dPaintInput* in) {
  return in != nullptr && in->painter != nullptr && in->camera != nullptr && !in->palette.empty();
}

inline Record record_of(const Plot3dPaintInput& in, size_t position, Point at) {
  size_t e = in.visible[position];
  bool selected = in.highlight == e;
  return {at, at, e, position, selected, selected ? kPlot3dSelected : in.palette[e % in.palette.size()]};
}

// The elements whose point projects to finite screen coordinates.
template <class Layout>
Prepared prepare_points(const Plot3dPaintInput& in, const Layout& place) {
  Prepared out;
  const Screen screen(*in.camera, in.rect);
  const size_t n = in.visible.size();
  out.records.reserve(n);
  out.depths.reserve(n);
  for (size_t pos = 0; pos < n; ++pos) {
    size_t e = in.visible[pos];
    if (e >= in.values.size()) continue;
    Vec3f w = place(pos, in.values[e], in.max_value);
    auto at = screen(w);
    if (!at || !finite(*at)) continue;
    out.records.push_back(record_of(in, pos, *at));
    out.depths.push_back(screen.projector.depth(w));
  }
  return out;
}

// One hit point per element whose point projects, in visible-list order.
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

}  // namespace zq::plot::kit3d
