// The frame of every native 3D view: a ruled lattice cube with three
// coloured axes and their letters, and a column of five value labels.
#pragma once
#include <algorithm>

#include "plot/controller/chart_fn_types.hpp"
#include "plot/default/_3d/camera.hpp"
#include "viewer/painter.hpp"

namespace zq::plot {

struct Cube3d {
  Vec3f centre;
  float edge = 0.5f;
};

// The scene cube every native 3D view draws in.
inline constexpr Cube3d kSceneCube{{0, 0, 0}, 0.5f};

// The lattice colour (77, 77, 90, 100) premultiplied, as the straight alpha
// the painter takes.
inline constexpr viewer::Rgba unpremultiply(viewer::Rgba c) {
  if (c[3] == 0) return {0, 0, 0, 0};
  auto one = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + c[3] / 2) / c[3])); };
  return {one(c[0]), one(c[1]), one(c[2]), c[3]};
}
inline constexpr viewer::Rgba kLatticeColour = unpremultiply({77, 77, 90, 100});

// 108 lattice segments (six grid lines a side along each axis, the interior
// ruled too), each drawn when both ends project; then, when the centre
// projects, the X, Y and Z axes (0.15 world units long) and their letters.
void plot3d_paint_axes(viewer::Painter& painter, const Cube3d& cube, const Camera3d& camera, const PlotRect& rect);

// Five labels (0, 1/4, 1/2, 3/4 and all of `max_value`, one decimal) in a
// column left of the rectangle's centre, the lowest at cy + 0.06 H. The
// camera plays no part.
void plot3d_paint_tick_labels(viewer::Painter& painter, const PlotRect& rect, double max_value);
// The same from `least` (below 0 for bars that hang below zero) up to
// `max_value`: the labels read least + (max - least) x fraction.
void plot3d_paint_tick_labels(viewer::Painter& painter, const PlotRect& rect, double least, double max_value);

// Both of the above for the scene cube, the maximum floored at 1: what every
// painter draws before its elements.
void plot3d_paint_frame(viewer::Painter& painter, const Camera3d& camera, const PlotRect& rect, double max_value,
                        double least = 0.0);

}  // namespace zq::plot
