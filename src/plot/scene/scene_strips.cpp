// The marks of the density modes: KDE strips, ridges and violins, one per
// group of points that share a y, farthest first. Where the script paints
// a strip's side in twenty thin layers, the picture paints the back and the
// front one: the layers between lie behind the front.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "plot/default/_3d/depth_order.hpp"
#include "plot/scene/scene_marks.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot::scene {

namespace {

constexpr double kTau = 6.2832;  // the script's

struct Strip {
  std::vector<size_t> idx;  // by x
  size_t rank = 0;          // of its y among all groups
  size_t mid = 0;
};

struct Strips {
  std::vector<Strip> far_first;
  size_t groups = 0;
};

// The groups of points by y (to a thousandth), each by x, the groups
// farthest first as seen at their middle point moved `depth_offset` along y.
template <class Offset>
Strips strips_of(const Scene& s, Offset&& depth_offset) {
  std::map<double, std::vector<size_t>> by_y;  // NaN keys are left out: no group of theirs reads
  for (size_t i = 0; i < s.n; ++i) {
    const double key = std::floor(s.data.y[i] * 1000 + 0.5);
    if (!std::isnan(key)) by_y[key].push_back(i);
  }
  Strips out;
  out.groups = by_y.size();
  const double offset = depth_offset(out.groups);
  std::vector<Strip> strips;
  std::vector<double> depths;
  size_t rank = 0;
  for (auto& [key, idx] : by_y) {
    const size_t r = rank++;
    if (idx.size() < 2) continue;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return less_nan_last(s.data.x[a], s.data.x[b]); });
    Strip strip{idx, r, idx[idx.size() >> 1]};
    const auto p = s.at(s.nx(strip.mid), s.ny(strip.mid) + offset, 0);
    depths.push_back(p ? p->d : static_cast<double>(r));
    strips.push_back(std::move(strip));
  }
  for (size_t k : plot3d_far_first(depths)) out.far_first.push_back(std::move(strips[k]));
  return out;
}

// A strip's edge: its points moved `off` along y, at their height or on
// the floor.
std::vector<ScreenPoint> edge(const Scene& s, const Strip& strip, double off, bool at_height) {
  std::vector<ScreenPoint> out;
  out.reserve(strip.idx.size());
  for (size_t i : strip.idx)
    if (const auto p = s.at(s.nx(i), s.ny(i) + off, at_height ? s.nz(i) : -0.5)) out.push_back(*p);
  return out;
}

std::vector<ScreenPoint> joined(std::vector<ScreenPoint> a, const std::vector<ScreenPoint>& b) {
  a.insert(a.end(), b.rbegin(), b.rend());
  return a;
}

// A side of the strip (between its floor edge and its curve) at `off`.
void side(Picture& p, const Scene& s, const Strip& strip, double off, const Paint& paint) {
  const std::vector<ScreenPoint> floor = edge(s, strip, off, false), curve = edge(s, strip, off, true);
  if (floor.size() >= 2 && curve.size() >= 2) p.polygon(joined(floor, curve), paint);
}

// The top between the front and back curves, lit from the front.
void top(Picture& p, const std::vector<ScreenPoint>& front, const std::vector<ScreenPoint>& back,
         std::span<const GradientStop> stops) {
  if (front.size() < 2 || back.size() < 2) return;
  std::string geometry = " x1=\"";
  push_coord(geometry, front[0].x);
  geometry.append("\" y1=\"");
  push_coord(geometry, front[0].y);
  geometry.append("\" x2=\"");
  push_coord(geometry, back[0].x);
  geometry.append("\" y2=\"");
  push_coord(geometry, back[0].y);
  geometry.push_back('"');
  p.polygon(joined(front, back), Paint::fill_url(p.user_gradient(false, geometry, stops)));
}

// The front curve: a wide faint glow, the colour, a light line.
void curve_line(Picture& p, const std::vector<ScreenPoint>& front, Rgb c, Rgb light, double glow, double glow_alpha,
                double width, double light_width, double light_alpha) {
  constexpr std::string_view kRound = " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  p.polyline(front, Paint::stroke(c, glow_alpha, glow).with(kRound));
  p.polyline(front, Paint::stroke(c, 1, width).with(kRound));
  p.polyline(front, Paint::stroke(light, light_alpha, light_width).with(kRound));
}

}  // namespace

void draw_kde(Picture& p, const Scene& s) {
  const Strips strips = strips_of(s, [](size_t) { return 0.0; });
  const double dT = std::min(0.28, 0.75 / std::max<double>(static_cast<double>(strips.groups) - 1, 1));
  for (const Strip& st : strips.far_first) {
    const Rgb c = s.colour(st.rank % 10), dark = shade(c, -75), light = shade(c, 90);
    for (const double f : {0.0, 1.0}) side(p, s, st, dT * (f - 0.5), Paint::fill(mix(dark, c, 0.18 + 0.82 * f), 0.48 + 0.45 * f));
    const std::vector<ScreenPoint> front = edge(s, st, dT / 2, true), back = edge(s, st, -dT / 2, true);
    const GradientStop stops[] = {{0, light, 0.95}, {1, scaled(c, 0.6), 0.55}};
    top(p, front, back, stops);
    if (front.size() >= 2) curve_line(p, front, c, light, 10, 0.12, 2.5, 1, 0.68);
  }
}

void draw_ridges(Picture& p, const Scene& s) {
  double dT = 0;
  const Strips strips = strips_of(s, [&](size_t groups) {
    dT = std::min(0.32, 0.88 / std::max<double>(static_cast<double>(groups) - 1, 1));
    return -0.4 * dT;
  });
  for (const Strip& st : strips.far_first) {
    const Rgb c = s.colour(wrapped_index(static_cast<double>(st.rank), 10)), dark = shade(c, -80),
              light = shade(c, 90);
    for (const double f : {0.0, 1.0}) side(p, s, st, dT * (f - 0.5), Paint::fill(mix(dark, c, 0.12 + 0.88 * f), 0.93));
    const std::vector<ScreenPoint> front = edge(s, st, dT / 2, true), back = edge(s, st, -dT / 2, true);
    const GradientStop stops[] = {{0, light, 0.97}, {0.55, c, 0.82}, {1, scaled(c, 0.5), 0.5}};
    top(p, front, back, stops);
    // The ends: a face from the curve down to the floor.
    auto cap = [&](size_t i, const Paint& paint) {
      const double x = s.nx(i), y = s.ny(i), z = s.nz(i);
      const auto a = s.at(x, y + dT / 2, z), b = s.at(x, y - dT / 2, z), e = s.at(x, y - dT / 2, -0.5),
                 h = s.at(x, y + dT / 2, -0.5);
      if (a && b && e && h) p.polygon(std::array{*a, *b, *e, *h}, paint);
    };
    cap(st.idx.front(), Paint::fill(dark, 0.68));
    cap(st.idx.back(), Paint::fill(mix(dark, c, 0.5), 0.55));
    if (!front.empty()) curve_line(p, front, c, light, 14, 0.14, 3, 1.2, 0.72);
  }
}

// A violin is a solid of turn about its axis: rings of 14 points around
// it, radius from the density; its sides painted back to front, each lit
// by how it faces the eye, then its two end caps.
void draw_violins(Picture& p, const Scene& s) {
  constexpr int kRing = 14;
  const Strips strips = strips_of(s, [](size_t) { return 0.0; });
  const double yaw = s.camera.yaw(), pitch = s.camera.pitch();
  for (const Strip& st : strips.far_first) {
    const Rgb c = s.colour(st.rank % 10), dark = shade(c, -80), light = shade(c, 90);
    std::vector<std::array<std::optional<ScreenPoint>, kRing>> rings;
    rings.reserve(st.idx.size() / 2 + 2);
    for (size_t k = 0; k < st.idx.size(); ++k) {
      // Every other ring (and the last): the density is smooth, and the
      // picture half the size.
      if (k % 2 && k + 1 < st.idx.size()) continue;
      const size_t i = st.idx[k];
      const double nx = s.nx(i), ny = s.ny(i), r = std::max(0.006, 0.21 * (s.data.z[i] - s.z.min) / s.z.range);
      auto& ring = rings.emplace_back();
      for (int j = 0; j < kRing; ++j) {
        const double a = kTau * j / kRing;
        ring[j] = s.at(nx, ny + r * std::sin(a), r * std::cos(a));
      }
    }
    std::vector<std::pair<double, int>> sides;
    for (int j = 0; j < kRing; ++j) sides.push_back({std::cos(yaw - kTau * (j + 0.5) / kRing), j});
    std::stable_sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [facing, j] : sides) {
      const int j1 = (j + 1) % kRing;
      const double a = kTau * (j + 0.5) / kRing;
      const double lit = std::max(0.0, (0.75 * std::cos(yaw - a) + 0.25 * std::sin(a) * std::sin(pitch) + 1) * 0.5);
      Rgb cc = mix(dark, c, 0.12 + 0.82 * lit);
      if (lit > 0.82) cc = shade(cc, std::round((lit - 0.82) / 0.18 * 65));
      std::vector<ScreenPoint> band;
      for (const auto& ring : rings)
        if (ring[j]) band.push_back(*ring[j]);
      for (auto it = rings.rbegin(); it != rings.rend(); ++it)
        if ((*it)[j1]) band.push_back(*(*it)[j1]);
      p.polygon(band, Paint::fill(cc, 0.95));
    }
    auto cap = [&](const std::array<std::optional<ScreenPoint>, kRing>& ring, const Paint& paint) {
      std::vector<ScreenPoint> points;
      for (const auto& q : ring)
        if (q) points.push_back(*q);
      p.polygon(points, paint);
    };
    cap(rings.front(), Paint::fill(dark, 0.82));
    cap(rings.back(), Paint::fill(light, 0.72));
  }
}

}  // namespace zq::plot::scene
