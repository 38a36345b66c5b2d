// The function shapes the chart registries hold: native painters, fast SVG
// renderers, 3D painters and 3D hit-point functions. Plain function pointers:
// no user data travels with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::plot {

// Filled each frame by the native window's chart area; only passed through
// here.
struct ChartPaintInput;
struct Plot3dPaintInput;

// The camera of the native 3D views.
struct Camera3d {
  float eye[3];
  float target[3];
  float up[3];
  float fov_y;  // radians
  float aspect;
  float near_plane;
  float far_plane;
};

struct PlotRect {
  float min_x, min_y, max_x, max_y;
};

// A drawn element's place on screen, for hovering.
struct HitPoint {
  float x, y;
  size_t index;
};

using ChartPaintFn = void (*)(const ChartPaintInput* input);
// Appends a kind's marks inside the plot area whose top-left corner is
// (margin, margin); a value of `max_value` reaches the far edge.
using ChartSvgFn = void (*)(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                            int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);
using Plot3dPaintFn = void (*)(const Plot3dPaintInput* input);
using Plot3dHitFn = std::vector<HitPoint> (*)(std::span<const double> values, double max_value,
                                              std::span<const size_t> order, const Camera3d& camera,
                                              const PlotRect& rect);

}  // namespace zq::plot
