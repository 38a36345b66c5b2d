// The marks of the block modes: heatmap columns, candles and stacked bars,
// each a box in the cube painted as the script paints it (its side faces,
// then its top), the boxes farthest first. A top the script shades from one
// corner to the other is filled with the shade halfway.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "plot/default/_3d/depth_order.hpp"
#include "plot/scene/scene_marks.hpp"

namespace zq::plot::scene {

namespace {

constexpr Rgb kWhite{255, 255, 255};

// A box's corners on the canvas: its foot (c) and top (t), each from
// (x0, y0) round to (x0, y1); none when a corner does not project.
struct Box {
  std::array<ScreenPoint, 4> c, t;
  double d = 0;
  size_t i = 0;
  Rgb colour;
  std::optional<ScreenPoint> wick0, wick1;
};

// A box from z0 to z1, either way round: c its lower corners, t its upper.
std::optional<Box> box3(const Scene& s, double x0, double x1, double y0, double y1, double z0, double z1) {
  if (z0 > z1) std::swap(z0, z1);
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Box b;
  for (int k = 0; k < 4; ++k) {
    const auto foot = s.at(corners[k][0], corners[k][1], z0), top = s.at(corners[k][0], corners[k][1], z1);
    if (!foot || !top) return std::nullopt;
    b.c[k] = *foot;
    b.t[k] = *top;
  }
  return b;
}

void quad(Picture& p, const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, const ScreenPoint& d, Rgb fill) {
  p.polygon(std::array{a, b, c, d}, Paint::fill(fill));
}

void top_face(Picture& p, const Box& b, Rgb fill, double edge_alpha, double edge_width) {
  p.polygon(b.t, Paint::fill(fill).and_stroke(kWhite, edge_alpha, edge_width));
}

std::vector<Box> far_first(std::vector<Box> boxes) {
  std::vector<double> depths(boxes.size());
  for (size_t k = 0; k < boxes.size(); ++k) depths[k] = boxes[k].d;
  std::vector<Box> out;
  out.reserve(boxes.size());
  for (size_t k : plot3d_far_first(depths)) out.push_back(std::move(boxes[k]));
  return out;
}

// The heatmap's colour of a share v in [0, 1]: deep blue to orange.
Rgb heat_colour(double v) {
  auto r = [](double x) { return static_cast<int>(std::round(x)); };
  if (v < 0.25) {
    const double t = 4 * v;
    return {r(15 + 70 * t), r(20 + 100 * t), r(80 + 140 * t)};
  }
  if (v < 0.5) {
    const double t = 4 * (v - 0.25);
    return {r(85 + 80 * t), r(120 + 60 * t), r(220 - 40 * t)};
  }
  if (v < 0.75) {
    const double t = 4 * (v - 0.5);
    return {r(165 + 70 * t), r(180 - 50 * t), r(180 - 100 * t)};
  }
  const double t = 4 * (v - 0.75);
  return {r(235 + 20 * t), r(130 - 60 * t), r(80 - 50 * t)};
}

// The stacked bars' columns: points by x (to a thousandth), in x order.
std::vector<std::vector<size_t>> columns_of(const Scene& s) {
  std::map<double, std::vector<size_t>> by_x;
  for (size_t i = 0; i < s.n; ++i) {
    const double key = std::floor(s.data.x[i] * 1000 + 0.5);
    if (!std::isnan(key)) by_x[key].push_back(i);
  }
  std::vector<std::vector<size_t>> out;
  for (auto& [key, idx] : by_x) out.push_back(std::move(idx));
  return out;
}

}  // namespace

void draw_heatmap(Picture& p, const Scene& s) {
  double rows = std::round(s.y.max - s.y.min + 1), cols = std::round(s.x.max - s.x.min + 1);
  if (!(rows != 0) || std::isnan(rows)) rows = 1;
  if (!(cols != 0) || std::isnan(cols)) cols = 1;
  const double bw = 0.85 / cols, bh = 0.85 / rows;
  std::vector<Box> boxes;
  for (size_t i = 0; i < s.n; ++i) {
    const double nx = s.nx(i), ny = s.ny(i);
    double v = (s.data.z[i] - s.z.min) / s.z.range;
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    std::optional<Box> b =
        box3(s, nx - bw / 2, nx + bw / 2, ny - bh / 2, ny + bh / 2, s.axes[2].at(0), s.axes[2].at(s.data.z[i]));
    if (!b) continue;
    b->d = (b->t[0].d + b->t[1].d + b->t[2].d + b->t[3].d) / 4;
    b->i = i;
    b->colour = heat_colour(v);
    boxes.push_back(*b);
  }
  for (const Box& b : far_first(std::move(boxes))) {
    const Rgb c = b.colour, light = shade(c, 50), dark = shade(c, -30);
    quad(p, b.c[0], b.t[0], b.t[3], b.c[3], dark);
    quad(p, b.c[1], b.t[1], b.t[2], b.c[2], mix(c, dark, 0.5));
    quad(p, b.c[0], b.t[0], b.t[1], b.c[1], mix(c, light, 0.5));
    top_face(p, b, mix(light, c, 0.5), 0.08, 0.5);
  }
}

// Candle k is points 4k ... 4k + 3 (open, high, low, close as x): a body
// between open and close, a wick from low to high, green when it closes up.
void draw_candles(Picture& p, const Scene& s) {
  const size_t n = s.n / 4;
  if (n == 0) return;
  const double w = 0.3 / static_cast<double>(n), e = 0.8 * w;
  auto height = [&](double v) { return -0.5 + (v - s.x.min) / s.x.range * 0.7; };
  auto or_open = [](double v, double open) { return v == 0 || std::isnan(v) ? open : v; };
  std::vector<Box> boxes;
  for (size_t k = 0; k < n; ++k) {
    const double open = s.data.x[4 * k], high = or_open(s.data.x[4 * k + 1], open),
                 low = or_open(s.data.x[4 * k + 2], open), close = or_open(s.data.x[4 * k + 3], open);
    const double nx = static_cast<double>(k) / static_cast<double>(n > 1 ? n - 1 : 1) - 0.5;
    const double lo = std::isnan(open) || std::isnan(close) ? NAN : std::min(open, close);
    const double hi = std::isnan(open) || std::isnan(close) ? NAN : std::max(open, close);
    std::optional<Box> b = box3(s, nx - w, nx + w, -e, e, height(lo), height(hi));
    if (!b) continue;
    b->wick0 = s.at(nx, 0, height(low));
    b->wick1 = s.at(nx, 0, height(high));
    b->colour = close >= open ? Rgb{0x22, 0xc5, 0x5e} : Rgb{0xef, 0x44, 0x44};
    b->d = (b->c[0].d + b->t[2].d) / 2;
    b->i = 4 * k;
    boxes.push_back(*b);
  }
  for (const Box& b : far_first(std::move(boxes))) {
    const Rgb c = b.colour, light = shade(c, 55), dark = shade(c, -50);
    if (b.wick0 && b.wick1) p.line(*b.wick0, *b.wick1, Paint::stroke(c, 1, 2));
    quad(p, b.c[0], b.t[0], b.t[3], b.c[3], dark);
    quad(p, b.c[1], b.t[1], b.t[2], b.c[2], mix(c, dark, 0.5));
    quad(p, b.c[0], b.t[0], b.t[1], b.c[1], mix(c, light, 0.5));
    const auto blend = [](int a, int d) { return static_cast<int>(std::round((a + 0.7 * d) / 1.7)); };
    quad(p, b.c[2], b.t[2], b.t[3], b.c[3], {blend(c.r, dark.r), blend(c.g, dark.g), blend(c.b, dark.b)});
    top_face(p, b, mix(light, c, 0.5), 0.1, 0.6);
  }
}

// Each label's blocks stacked from zero: positive values up, negative
// values down.
void draw_stacked_bars(Picture& p, const Scene& s) {
  const std::vector<std::vector<size_t>> cols = columns_of(s);
  const size_t count = cols.size();
  if (count == 0) return;
  const double w = 0.42 / static_cast<double>(count);
  const SceneAxis& value = s.axes[2];
  std::vector<Box> boxes;
  for (size_t r = 0; r < count; ++r) {
    const std::vector<size_t>& idx = cols[r];
    const double nx = static_cast<double>(r) / static_cast<double>(count > 1 ? count - 1 : 1) - 0.5;
    double up = 0, down = 0;
    for (size_t k = 0; k < idx.size(); ++k) {
      const size_t i = idx[k];
      const double v = s.data.z[i];
      double& total = v < 0 ? down : up;
      std::optional<Box> b = box3(s, nx - w, nx + w, -w, w, value.at(total), value.at(total + v));
      total += v;
      if (!b) continue;
      b->d = (b->t[0].d + b->t[2].d) / 2;
      b->i = i;
      b->colour = s.colour(s.uses_colours ? wrapped_index(s.data.colours[i], 10) : wrapped_index(static_cast<double>(k), 10));
      boxes.push_back(*b);
    }
  }
  for (const Box& b : far_first(std::move(boxes))) {
    const Rgb c = b.colour, dark = shade(c, -35);
    quad(p, b.c[0], b.t[0], b.t[3], b.c[3], dark);
    quad(p, b.c[1], b.t[1], b.t[2], b.c[2], mix(c, dark, 0.5));
    top_face(p, b, mix(shade(c, 50), c, 0.5), 0.08, 0.5);
  }
}

}  // namespace zq::plot::scene
