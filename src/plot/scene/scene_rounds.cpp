// The marks drawn around the canvas centre without the cube: the pie of
// extruded slices, the funnel's stacked steps and the sunburst's rings.
// Where the script builds a side from thin layers, the picture paints it in
// one piece shaded the same way.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "plot/scene/scene_marks.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot::scene {

namespace {

constexpr double kTau = 6.2832;  // the script's
constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kWhite{255, 255, 255};

double at_least_zero(double v) { return std::isnan(v) ? v : std::max(0.0, v); }

// The flattening of a round seen from the camera's pitch.
double tilt(const Scene& s) { return 0.85 * std::cos(s.camera.pitch()) + 0.15; }

// `count` points along an ellipse about (cx, cy) from angle a0 to a1.
std::vector<ScreenPoint> arc(double cx, double cy, double rx, double ry, double a0, double a1, int count) {
  std::vector<ScreenPoint> out;
  out.reserve(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    const double a = a0 + (a1 - a0) * j / (count - 1);
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

std::vector<ScreenPoint> joined(std::vector<ScreenPoint> a, const std::vector<ScreenPoint>& b) {
  a.insert(a.end(), b.rbegin(), b.rend());
  return a;
}

// An elliptic sector from its centre, as the script's ellipse() between two
// angles (clockwise on the canvas).
std::string sector_path(double cx, double cy, double rx, double ry, double a0, double a1) {
  auto point = [&](std::string& d, double a) {
    push_coord(d, cx + rx * std::cos(a));
    d.push_back(' ');
    push_coord(d, cy + ry * std::sin(a));
  };
  std::string d = "M";
  push_coord(d, cx);
  d.push_back(' ');
  push_coord(d, cy);
  d.push_back('L');
  point(d, a0);
  // In two halves: an arc's ends alone cannot tell a whole turn.
  const double half = (a1 - a0) / 2;
  for (const double to : {a0 + half, a1}) {
    d.push_back('A');
    push_coord(d, rx);
    d.push_back(' ');
    push_coord(d, ry);
    d.append(half > kPi ? " 0 1 1 " : " 0 0 1 ");
    point(d, to);
  }
  d.push_back('Z');
  return d;
}

// A vertical shade from `bottom_colour` at y = bottom to `top_colour` at
// y = top, in the picture's units.
std::string vertical_shade(Picture& p, double bottom, double top, Rgb bottom_colour, Rgb top_colour, double alpha) {
  std::string geometry = " x1=\"0\" y1=\"";
  push_coord(geometry, bottom);
  geometry.append("\" x2=\"0\" y2=\"");
  push_coord(geometry, top);
  geometry.push_back('"');
  const GradientStop stops[] = {{0, bottom_colour, alpha}, {1, top_colour, alpha}};
  return p.user_gradient(false, geometry, stops);
}

// A round face lit from its upper left (the script's radial shade).
std::string lit_round(Picture& p, double cx, double cy, double r, double lx, double ly,
                      std::span<const GradientStop> stops) {
  std::string geometry = " cx=\"";
  push_coord(geometry, cx);
  geometry.append("\" cy=\"");
  push_coord(geometry, cy);
  geometry.append("\" r=\"");
  push_coord(geometry, std::max(r, 0.1));
  geometry.append("\" fx=\"");
  push_coord(geometry, lx);
  geometry.append("\" fy=\"");
  push_coord(geometry, ly);
  geometry.push_back('"');
  return p.user_gradient(true, geometry, stops);
}

}  // namespace

void draw_pie(Picture& p, const Scene& s) {
  double total = 0;
  for (size_t k = 0; k < s.n; ++k) total += at_least_zero(s.data.z[k]);
  if (!(total > 0)) return;
  const double mx = s.camera.mx(), my = s.camera.my();
  const double rd = std::max(0.0, 0.28 * std::min(s.data.width, s.data.height)), dp = 0.35 * s.camera.scale() * 0.6;
  const double tf = tilt(s), yaw = s.camera.yaw(), pitch = s.camera.pitch();
  struct Slice {
    size_t k;
    double a0, a1, facing;
  };
  std::vector<Slice> slices;
  double a0 = 0;
  for (size_t k = 0; k < s.n; ++k) {
    const double a1 = a0 + at_least_zero(s.data.z[k]) / total * kTau, m = (a0 + a1) / 2;
    slices.push_back({k, a0, a1, -std::sin(m + yaw) * std::sin(pitch) + 0.001 * std::cos(m)});
    a0 = a1;
  }
  // Back to front; ties in their order.
  std::stable_sort(slices.begin(), slices.end(),
                   [](const Slice& a, const Slice& b) { return less_nan_last(a.facing, b.facing); });
  const double top_y = my - dp / 2, bottom_y = my + dp / 2;
  for (const Slice& sl : slices) {
    if (!(sl.a1 >= sl.a0)) continue;
    const Rgb c = s.colour(s.slot(sl.k)), dark = shade(c, -55), light = shade(c, 70);
    const std::vector<ScreenPoint> wall =
        joined(arc(mx, bottom_y, rd, rd * tf, sl.a0, sl.a1, 29), arc(mx, top_y, rd, rd * tf, sl.a0, sl.a1, 29));
    p.polygon(wall, Paint::fill_url(vertical_shade(p, bottom_y, top_y, mix(dark, c, 0.9), mix(dark, c, 0.45), 0.92)));
    const ScreenPoint top_centre{mx, top_y}, bottom_centre{mx, bottom_y};
    for (const auto& [a, alpha] : {std::pair{sl.a0, 0.7}, std::pair{sl.a1, 0.6}}) {
      const ScreenPoint up{mx + rd * std::cos(a), top_y + rd * tf * std::sin(a)},
          down{mx + rd * std::cos(a), bottom_y + rd * tf * std::sin(a)};
      p.polygon(std::array{up, down, bottom_centre, top_centre}, Paint::fill(dark, alpha));
    }
    const GradientStop stops[] = {{0, light}, {0.5, c}, {1, dark}};
    p.path(sector_path(mx, top_y, rd, rd * tf, sl.a0, sl.a1),
           Paint::fill_url(lit_round(p, mx, top_y, rd, mx - 0.2 * rd, top_y - 0.15 * rd, stops))
               .and_stroke(kWhite, 0.15, 1));
  }
}

// The steps by value, largest on top: each a frustum down to the next
// step's radius, its top an ellipse lit from the upper left.
void draw_funnel(Picture& p, const Scene& s) {
  const size_t n = s.n;
  if (!n) return;
  double total = s.data.z[0] == 0 || std::isnan(s.data.z[0]) ? 1 : s.data.z[0];
  std::vector<size_t> order(n);
  for (size_t k = 0; k < n; ++k) {
    if (s.data.z[k] > total) total = s.data.z[k];
    order[k] = k;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return greater_nan_last(s.data.z[a], s.data.z[b]); });
  const double mx = s.camera.mx(), rd = std::max(0.0, 0.26 * std::min(s.data.width, s.data.height)), tf = tilt(s);
  const double step = 0.85 / static_cast<double>(n);
  for (size_t q = 0; q < n; ++q) {
    const size_t k = order[q];
    const double y_top = -0.4 + static_cast<double>(q) * step;
    const auto pt = s.at(0, y_top, 0), pb = s.at(0, y_top + 0.9 * step, 0);
    if (!pt || !pb) continue;
    const double r_top = std::max(0.0, rd * s.data.z[k] / total);
    const double r_bottom = std::max(0.0, q + 1 < n ? rd * s.data.z[order[q + 1]] / total : 0.4 * r_top);
    const double ct = pt->y, cb = pb->y;
    const Rgb c = s.colour(s.slot(k)), light = shade(c, 60), dark = shade(c, -40);
    std::vector<ScreenPoint> body = arc(mx, cb, r_bottom, r_bottom * tf * 0.5, 0, kPi, 25);
    body.push_back({mx - r_top, ct});
    body.push_back({mx + r_top, ct});
    p.polygon(body, Paint::fill(scaled(c, 0.75), 0.9));
    const GradientStop stops[] = {{0, light}, {0.6, c}, {1, dark}};
    p.ellipse(mx, ct, r_top, r_top * tf * 0.5,
              Paint::fill_url(lit_round(p, mx, ct, r_top, mx - 0.2 * r_top, ct - 0.15 * r_top, stops))
                  .and_stroke(kWhite, 0.12, 0.8));
  }
}

// Rings by depth (the y of each node), inner first; each node a raised
// band of its share of the ring, taller towards the centre.
void draw_sunburst(Picture& p, const Scene& s) {
  const double mx = s.camera.mx(), my = s.camera.my();
  const double rd = std::max(0.0, 0.3 * std::min(s.data.width, s.data.height)), tf = tilt(s);
  std::map<double, std::vector<size_t>> rings;
  double deepest = 0;
  for (size_t i = 0; i < s.n; ++i) {
    const double r = std::floor(s.data.y[i] + 0.5);
    if (std::isnan(r)) continue;
    rings[r].push_back(i);
    deepest = std::max(deepest, r);
  }
  auto band = [&](double a0, double a1, double r0, double y0, double r1, double y1, int m, const Paint& paint) {
    p.polygon(joined(arc(mx, my + y0, r0, r0 * tf, a0, a1, m), arc(mx, my + y1, r1, r1 * tf, a0, a1, m)), paint);
  };
  for (const auto& [r, ids] : rings) {
    if (r < 0) continue;
    double total = 0;
    for (size_t i : ids) total += at_least_zero(s.data.z[i]);
    if (!(total > 0)) continue;
    const double inner = 0.88 * rd * r / (deepest + 1) + 0.09 * rd, outer = 0.88 * rd * (r + 1) / (deepest + 1) + 0.09 * rd;
    const double rise = 0.19 * s.camera.scale() * (deepest - r + 1);
    double a0 = 0;
    for (size_t i : ids) {
      const double a1 = a0 + at_least_zero(s.data.z[i]) / total * kTau;
      const Rgb c = s.colour(s.slot(i)), dark = shade(c, -65);
      // The body the script stacks from thin layers, seen at its two walls.
      band(a0, a1, outer, 0, outer, -rise, 27, Paint::fill(mix(dark, c, 0.5), 0.9));
      band(a0, a1, inner, 0, inner, -rise, 27, Paint::fill(mix(dark, c, 0.6), 0.9));
      band(a0, a1, outer, -rise, outer, 0, 27, Paint::fill(dark, 0.65));
      band(a0, a1, inner, -rise, inner, 0, 27, Paint::fill(mix(dark, c, 0.5), 0.45));
      band(a0, a1, outer, -rise, inner, -rise, 25, Paint::fill(c).and_stroke(kWhite, 0.18, 0.8));
      a0 = a1;
    }
  }
}

}  // namespace zq::plot::scene
