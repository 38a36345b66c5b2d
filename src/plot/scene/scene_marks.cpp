/*
 * Prepares what the mark renderers share for one picture: axis ranges, colour slots, palette, text
 * inks and darkness. The Scene constructor computes it all once from the data and afterwards the
 * renderers only read it. Scene keeps a reference to the data, so the data must outlive it.
 */
#include "plot/scene/scene_marks.hpp"

#include <cmath>
#include <limits>

namespace zq::plot::scene {

namespace {

// The palette every 3D page declares, for a page that declares none.
constexpr Rgb kDefaultPalette[] = {{0x63, 0x66, 0xf1}, {0xf4, 0x3f, 0x5e}, {0x10, 0xb9, 0x81}, {0xf5, 0x9e, 0x0b},
                                   {0x8b, 0x5c, 0xf6}, {0x06, 0xb6, 0xd4}, {0xec, 0x48, 0x99}, {0x84, 0xcc, 0x16},
                                   {0xef, 0x44, 0x44}, {0x14, 0xb8, 0xa6}};

}  // namespace

bool dark_background(std::string_view bg) {
  if (bg == "transparent" || bg == "#0e1117") return true;
  if (bg.size() < 2 || bg[0] != '#') return false;
  // parseInt of the red channel's two digits: its leading hex digits, NaN
  // (never dark) when there are none.
  int red = 0, digits = 0;
  for (size_t i = 1; i < 3 && i < bg.size(); ++i) {
    const std::string_view hex = "0123456789abcdef";
    const char c = bg[i] >= 'A' && bg[i] <= 'F' ? static_cast<char>(bg[i] - 'A' + 'a') : bg[i];
    const size_t d = hex.find(c);
    if (d == std::string_view::npos) break;
    red = red * 16 + static_cast<int>(d);
    ++digits;
  }
  // "#3b" reads as 59 and is dark, "#3c" as 60 and is not.
  return digits > 0 && red < 60;
}

AxisRange range_of(const std::vector<double>& values) {
  AxisRange r;
  if (values.empty()) return r;
  r.min = std::numeric_limits<double>::infinity();
  r.max = -r.min;
  // Both comparisons are false for NaN, so it leaves the bounds alone.
  for (double v : values) {
    if (v < r.min) r.min = v;
    if (v > r.max) r.max = v;
  }
  r.range = r.max - r.min;
  // nx, ny and nz divide by the range; with 1, equal values all land at -0.5.
  if (r.range == 0) r.range = 1;
  return r;
}

size_t wrapped_index(double c, size_t n) {
  if (n == 0) return 0;
  double r = std::floor(c + 0.5);
  if (std::isnan(r)) r = 0;
  const double m = std::fmod(r, static_cast<double>(n));
  // Lifts a negative remainder: c = -3 with n = 10 gives -3, then 7. An infinite c turns into NaN
  // here and ends as 0.
  const double k = std::fmod(m + static_cast<double>(n), static_cast<double>(n));
  return std::isfinite(k) ? static_cast<size_t>(k) : 0;
}

Scene::Scene(const SceneData& d, const Camera& c) : data(d), camera(c) {
  n = d.x.size();
  // With at least n colours, slot() can index them by any point.
  uses_colours = d.colours.size() >= n;
  dark = dark_background(d.background);
  x = range_of(d.x);
  y = range_of(d.y);
  z = range_of(d.z);
  axes = scene_axes(d.mode, d.x, d.y, d.z);
  inks = scene_inks(d.background);
  for (const std::string& hex : d.palette) palette.push_back(hex_rgb(hex));
  // colour() takes a slot modulo the palette's size, so the palette must not stay empty.
  if (palette.empty()) palette.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
}

size_t Scene::slot_of(double c) const { return wrapped_index(c, 10); }

}  // namespace zq::plot::scene
