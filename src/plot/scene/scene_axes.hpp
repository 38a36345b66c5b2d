// What the three edges of a 3D scene's cube read: for each axis the data
// values at the cube's two ends and its ticks, each tick's text in the one
// form the kit's value axis gives the whole axis (0, 250k, 500k, 750k, 1M;
// never 250000.00 beside 1M). Worked out when the page is built, from the
// coordinates as the page holds them, and declared in its script; the
// scene picture works it out again from the same coordinates.
//
// Bars, lollipops, heatmap columns and stacked bars stand on a value axis
// from zero: equal values and a single bar stand, negative values hang
// below the zero plane. The candles' prices rise on the vertical axis
// (the lower seven tenths of the cube) and the candle numbers run along x.
// Every other axis spans its data.
#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

namespace zq::plot::scene {

struct SceneTick {
  double value;
  std::string text;
};

struct SceneAxis {
  bool shown = false;  // an axis without ticks (the candles' depth) is not shown
  double lo = 0, hi = 1;  // the data values at the cube's two ends (-0.5 and 0.5)
  std::vector<SceneTick> ticks;
  // The cube coordinate of value v on this axis.
  double at(double v) const { return (v - lo) / (hi - lo) - 0.5; }
};

using SceneAxes = std::array<SceneAxis, 3>;

// Whether the mode's marks stand on a value axis from zero (its z axis).
bool stands_on_zero(int mode);

// The axes of a page of `mode` with these coordinates (as the page builder
// is given them: they are read as the page writes them).
SceneAxes scene_axes(int mode, std::span<const double> x, std::span<const double> y, std::span<const double> z);

}  // namespace zq::plot::scene
