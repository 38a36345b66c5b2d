// The scene as its marks are drawn: the data, the opening camera, each
// axis' range and the cube coordinates of a point (nX, nY, nZ of the scene
// script), the colour slots; and the marks of each mode, each written as
// the script's renderer of that mode draws its first frame (its elements
// farthest first), without the script's finer shading.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/scene/scene_axes.hpp"
#include "plot/scene/scene_camera.hpp"
#include "plot/scene/scene_data.hpp"
#include "plot/scene/scene_inks.hpp"
#include "plot/scene/scene_pen.hpp"

namespace zq::plot::scene {

// An axis' range over the points as the script takes it: NaN takes no
// part, and a range of 0 counts as 1.
struct AxisRange {
  double min = 0, max = 0, range = 1;
};
AxisRange range_of(const std::vector<double>& values);

struct Scene {
  const SceneData& data;
  Camera camera;
  size_t n = 0;
  bool uses_colours = false;  // one colour index per point
  bool dark = false;
  AxisRange x, y, z;
  SceneAxes axes;  // what the cube's edges read, as the page declares it
  SceneInks inks;  // the texts' colours on this background
  std::vector<Rgb> palette;  // never empty

  Scene(const SceneData& data, const Camera& camera);

  double nx(size_t i) const { return (data.x[i] - x.min) / x.range - 0.5; }
  double ny(size_t i) const { return (data.y[i] - y.min) / y.range - 0.5; }
  double nz(size_t i) const { return (data.z[i] - z.min) / z.range - 0.5; }
  std::optional<ScreenPoint> at(double px, double py, double pz) const { return camera.project(px, py, pz); }
  // The palette slot of colour index c (pm(c, size)).
  size_t slot_of(double c) const;
  // Point i's slot: its colour index, else its own index.
  size_t slot(size_t i) const { return slot_of(uses_colours ? data.colours[i] : static_cast<double>(i)); }
  Rgb colour(size_t slot) const { return palette[slot % palette.size()]; }
};

// The script's isDark: "transparent", the dark theme's colour, or a
// "#rrggbb" whose red channel is below 60.
bool dark_background(std::string_view background);

// pm(c, n) of the script: c rounded (halves up, NaN as 0) modulo n, in 0 ... n - 1.
size_t wrapped_index(double c, size_t n);

void draw_scatter(Picture& picture, const Scene& scene);
void draw_bubbles(Picture& picture, const Scene& scene);
void draw_bars(Picture& picture, const Scene& scene);
void draw_line(Picture& picture, const Scene& scene);
void draw_radar(Picture& picture, const Scene& scene);
void draw_lollipops(Picture& picture, const Scene& scene);
void draw_dumbbells(Picture& picture, const Scene& scene);
void draw_kde(Picture& picture, const Scene& scene);
void draw_ridges(Picture& picture, const Scene& scene);
void draw_violins(Picture& picture, const Scene& scene);
void draw_heatmap(Picture& picture, const Scene& scene);
void draw_candles(Picture& picture, const Scene& scene);
void draw_stacked_bars(Picture& picture, const Scene& scene);
void draw_pie(Picture& picture, const Scene& scene);
void draw_funnel(Picture& picture, const Scene& scene);
void draw_sunburst(Picture& picture, const Scene& scene);
void draw_globe(Picture& picture, const Scene& scene);

// An ink of the scene's texts as the picture's colour.
inline Rgb rgb_of(const SceneInk& ink) {
  return {static_cast<int>(ink.rgb >> 16 & 0xff), static_cast<int>(ink.rgb >> 8 & 0xff),
          static_cast<int>(ink.rgb & 0xff)};
}

}  // namespace zq::plot::scene
