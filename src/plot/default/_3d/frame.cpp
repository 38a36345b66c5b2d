/*
 * Draws the backdrop of a 3D view: the ruled cube, then the coloured axes, then their letters, and
 * last the value labels. Cube and axes go through the camera projection, and parts that fail to
 * project are skipped. The labels are placed from the screen rectangle alone, so they stay put
 * when the camera turns.
 */
#include "plot/default/_3d/frame.hpp"

#include <cstdio>
#include <optional>

namespace zq::plot {
namespace {

using viewer::Point;
using viewer::Rgba;

// This table, the two below and the axis ends share one index: 0 is X, 1 is Y, 2 is Z.
constexpr Rgba kAxisColours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
constexpr Rgba kLetterColours[3] = {{255, 100, 100, 255}, {100, 255, 100, 255}, {100, 100, 255, 255}};
constexpr const char* kLetters[3] = {"X", "Y", "Z"};
constexpr Rgba kTickColour{180, 180, 200, 255};
constexpr float kAxisLength = 0.15f;

// A line with one end that does not project is dropped whole, not clipped.
void segment(viewer::Painter& painter, const Camera3d& camera, const PlotRect& rect, Vec3f a, Vec3f b) {
  auto pa = plot3d_project_to_screen(camera, rect, a);
  if (!pa) return;
  auto pb = plot3d_project_to_screen(camera, rect, b);
  if (!pb) return;
  painter.line(*pa, *pb, 1.0f, kLatticeColour);
}

}  // namespace

void plot3d_paint_axes(viewer::Painter& painter, const Cube3d& cube, const Camera3d& camera, const PlotRect& rect) {
  const Vec3f c = cube.centre;
  const float h = cube.edge / 2;
  // Maps k from 0 to 5 onto the span from centre - h to centre + h. With centre 0 and h 0.25, k =
  // 1 gives -0.15.
  auto grid = [&](float centre, int k) { return centre + (static_cast<float>(k) / 5.0f - 0.5f) * 2.0f * h; };
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j) {
      float x = grid(c.x, i), y = grid(c.y, j);
      segment(painter, camera, rect, {x, y, c.z - h}, {x, y, c.z + h});
    }
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j) {
      float x = grid(c.x, i), z = grid(c.z, j);
      segment(painter, camera, rect, {x, c.y - h, z}, {x, c.y + h, z});
    }
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j) {
      float y = grid(c.y, i), z = grid(c.z, j);
      segment(painter, camera, rect, {c.x - h, y, z}, {c.x + h, y, z});
    }

  auto origin = plot3d_project_to_screen(camera, rect, c);
  // Without an origin the axes and letters are left out, but the lattice is already painted.
  if (!origin) return;
  const Vec3f ends[3] = {{c.x + kAxisLength, c.y, c.z}, {c.x, c.y + kAxisLength, c.z}, {c.x, c.y, c.z + kAxisLength}};
  std::optional<Point> tips[3];
  for (int a = 0; a < 3; ++a) {
    tips[a] = plot3d_project_to_screen(camera, rect, ends[a]);
    if (tips[a]) painter.line(*origin, *tips[a], 2.0f, kAxisColours[a]);
  }
  // A second pass, so that letters lie over the axis lines.
  for (int a = 0; a < 3; ++a)
    if (tips[a])
      painter.text_monospace({tips[a]->x + 5, tips[a]->y - 10}, viewer::TextAnchor::LeftCenter, kLetters[a], 12.0f,
                   kLetterColours[a]);
}

void plot3d_paint_tick_labels(viewer::Painter& painter, const PlotRect& rect, double max_value) {
  plot3d_paint_tick_labels(painter, rect, 0.0, max_value);
}

void plot3d_paint_tick_labels(viewer::Painter& painter, const PlotRect& rect, double least, double max_value) {
  const float w = rect.max_x - rect.min_x, h = rect.max_y - rect.min_y;
  const float cx = (rect.min_x + rect.max_x) / 2, cy = (rect.min_y + rect.max_y) / 2;
  for (float fraction : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    // With least -10 and maximum 30 the labels read -10, 0, 10, 20 and 30.
    double value = least == 0.0 ? max_value * fraction : least + (max_value - least) * fraction;
    // No "-0.0" (nor NaN) where the axis starts at zero.
    if (least == 0.0 && !(value > 0)) value = 0;
    // Negative zero compares equal to 0.0, so this drops its sign before printing.
    if (value == 0.0) value = 0.0;
    char buf[400];  // "%.1f" of the largest double is 310 bytes
    std::snprintf(buf, sizeof buf, "%.1f", value);
    // Screen y grows downwards: the full fraction sits at cy - 0.14 h, above the others.
    painter.text_monospace({cx - 0.15f * w, cy - 0.2f * h * (fraction - 0.3f)}, viewer::TextAnchor::RightCenter, buf, 11.0f,
                 kTickColour);
  }
}

void plot3d_paint_frame(viewer::Painter& painter, const Camera3d& camera, const PlotRect& rect, double max_value,
                        double least) {
  plot3d_paint_axes(painter, kSceneCube, camera, rect);
  plot3d_paint_tick_labels(painter, rect, least, plot3d_floored_max(max_value));
}

}  // namespace zq::plot
