// The marks of the point modes: scatter, bubbles, bars, the line, radar,
// lollipops and dumbbells.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "plot/default/_3d/depth_order.hpp"
#include "plot/scene/scene_marks.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot::scene {

namespace {

constexpr Rgb kWhite{255, 255, 255};
// Past this many points a scatter keeps the nearest point of each 2 x 2
// pixel cell: its dots are that small, and the picture stays small.
constexpr size_t kMergeAbove = 20000;

struct Placed {
  ScreenPoint p;
  size_t i;
};

// The placed points farthest first (the script's sort by depth, stable).
std::vector<Placed> far_first(std::vector<Placed> placed) {
  std::vector<double> depths(placed.size());
  for (size_t k = 0; k < placed.size(); ++k) depths[k] = placed[k].p.d;
  std::vector<Placed> out;
  out.reserve(placed.size());
  for (size_t k : plot3d_far_first(depths)) out.push_back(placed[k]);
  return out;
}

std::vector<Placed> placed_points(const Scene& s) {
  std::vector<Placed> placed;
  placed.reserve(s.n);
  for (size_t i = 0; i < s.n; ++i)
    if (const auto p = s.at(s.nx(i), s.ny(i), s.nz(i))) placed.push_back({*p, i});
  return placed;
}

// The nearest point of each 2 x 2 pixel cell.
std::vector<Placed> nearest_per_cell(const std::vector<Placed>& placed) {
  std::unordered_map<int64_t, size_t> cell;
  cell.reserve(placed.size() / 4);
  for (size_t k = 0; k < placed.size(); ++k) {
    const int64_t cx = static_cast<int64_t>(std::floor(std::clamp(placed[k].p.x, -1e6, 1e6) / 2));
    const int64_t cy = static_cast<int64_t>(std::floor(std::clamp(placed[k].p.y, -1e6, 1e6) / 2));
    auto [it, added] = cell.try_emplace(cx * 4000003 + cy, k);
    if (!added && placed[k].p.d < placed[it->second].p.d) it->second = k;
  }
  std::vector<size_t> kept;
  kept.reserve(cell.size());
  for (const auto& [key, k] : cell) kept.push_back(k);
  std::sort(kept.begin(), kept.end());  // in the points' order, whatever the table's
  std::vector<Placed> out;
  out.reserve(kept.size());
  for (size_t k : kept) out.push_back(placed[k]);
  return out;
}

// The depth span of points sorted farthest first (1 when flat).
struct DepthSpan {
  double lo = 1, range = 1;
  explicit DepthSpan(const std::vector<Placed>& sorted) {
    if (sorted.empty()) return;
    lo = sorted.back().p.d;
    range = sorted.front().p.d - lo;
    if (range == 0) range = 1;
  }
  double share(double d) const { return (d - lo) / range; }
};

// Each point's foot on the plane of zero and its top at its value, the
// tops farthest first (the bars' and lollipops' stems).
struct Stems {
  std::vector<ScreenPoint> feet;  // by point
  std::vector<Placed> tops;
};

Stems stems_of(const Scene& s) {
  Stems out;
  out.feet.resize(s.n);
  std::vector<Placed> tops;
  const SceneAxis& value = s.axes[2];
  const double base = value.at(0);
  for (size_t i = 0; i < s.n; ++i) {
    const auto foot = s.at(s.nx(i), s.ny(i), base), top = s.at(s.nx(i), s.ny(i), value.at(s.data.z[i]));
    if (!foot || !top) continue;
    out.feet[i] = *foot;
    tops.push_back({*top, i});
  }
  out.tops = far_first(std::move(tops));
  return out;
}

// The script's ball(): a shaded circle and its highlight.
void ball(Picture& p, double x, double y, double r, std::span<const GradientStop> stops, double highlight,
          double highlight_alpha) {
  p.circle(x, y, r, Paint::fill_url(p.ball_gradient(stops)));
  p.circle(x - 0.3 * r, y - 0.3 * r, highlight, Paint::fill(kWhite, highlight_alpha));
}

}  // namespace

// The page draws its points with WebGL where it can: discs 6 / depth px
// across (1.5 to 20), in the point's colour. The picture draws them
// farthest first in layers of one size (a quarter pixel apart), each layer
// one path per colour.
void draw_scatter(Picture& p, const Scene& s) {
  std::vector<Placed> placed = placed_points(s);
  if (placed.size() > kMergeAbove) placed = nearest_per_cell(placed);
  const std::vector<Placed> sorted = far_first(std::move(placed));
  auto size_of = [](const Placed& q) { return std::round(std::clamp(6.0 / q.p.d, 1.5, 20.0) * 4) / 4; };
  for (size_t start = 0; start < sorted.size();) {
    const double diameter = size_of(sorted[start]);
    size_t end = start;
    std::map<size_t, std::vector<ScreenPoint>> by_colour;
    std::vector<size_t> colours;  // in the order they first come
    for (; end < sorted.size() && size_of(sorted[end]) == diameter; ++end) {
      const size_t slot = s.slot(sorted[end].i);
      auto [it, added] = by_colour.try_emplace(slot);
      if (added) colours.push_back(slot);
      it->second.push_back(sorted[end].p);
    }
    for (size_t slot : colours) p.dots(by_colour[slot], s.colour(slot), diameter);
    start = end;
  }
}

void draw_bubbles(Picture& p, const Scene& s) {
  const std::vector<Placed> sorted = far_first(placed_points(s));
  const DepthSpan depth(sorted);
  for (const Placed& q : sorted) {
    const double size = s.data.sizes && q.i < s.data.sizes->size() ? (*s.data.sizes)[q.i] : NAN;
    const double z = std::isfinite(size) ? 0.3 + 0.7 * size : 0.5;
    const double r = std::min(32.0, std::max(6.0, 28 * z * (1 - 0.3 * depth.share(q.p.d))));
    const Rgb c = s.colour(s.slot(q.i));
    const GradientStop stops[] = {{0, kWhite, 0.92}, {0.15, shade(c, 80)}, {0.5, c},
                                  {0.85, shade(c, -40), 0.9}, {1, shade(c, -70), 0.6}};
    p.circle(q.p.x, q.p.y, r, Paint::fill_url(p.ball_gradient(stops, 0.325, 0.325)));
  }
}

void draw_bars(Picture& p, const Scene& s) {
  const Stems stems = stems_of(s);
  const std::vector<Placed>& sorted = stems.tops;
  const DepthSpan depth(sorted);
  for (const Placed& q : sorted) {
    const ScreenPoint& f = stems.feet[q.i];
    const ScreenPoint& t = q.p;
    const double bw = std::min(12.0, std::max(4.0, 10 - 4 * depth.share(t.d)));
    const Rgb c = s.colour(s.slot(q.i));
    p.ellipse(f.x, f.y, 2 * bw, 0.6 * bw, Paint::fill(c, s.dark ? 0.18 : 0.1));
    p.line({f.x + 0.3 * bw, f.y}, {t.x + 0.3 * bw, t.y},
           Paint::stroke(shade(c, -30), 0.5, bw + 2).with(" stroke-linecap=\"round\""));
    p.line(f, t, Paint::stroke(c, 1, bw).with(" stroke-linecap=\"round\""));
    p.circle(t.x, t.y, 0.6 * bw, Paint::fill(shade(c, 50)));
    p.circle(t.x - 0.2 * bw, t.y - 0.2 * bw, 0.3 * bw, Paint::fill(kWhite, 0.65));
  }
}

// The points joined in their order, in the colour of each segment's first
// point: a wide faint stroke under a narrow light one, then the dots.
void draw_line(Picture& p, const Scene& s) {
  std::vector<Placed> placed = placed_points(s);
  if (placed.size() < 2) return;
  auto colour_of = [&](size_t i) { return s.colour(s.uses_colours ? wrapped_index(s.data.colours[i], 10) : 0); };
  for (int pass = 0; pass < 2; ++pass) {
    size_t start = 0;
    while (start + 1 < placed.size()) {
      const size_t slot = s.uses_colours ? wrapped_index(s.data.colours[placed[start].i], 10) : 0;
      size_t end = start + 1;
      while (end + 1 < placed.size() &&
             (s.uses_colours ? wrapped_index(s.data.colours[placed[end].i], 10) : 0) == slot)
        ++end;
      std::vector<ScreenPoint> run;
      for (size_t k = start; k <= end; ++k) run.push_back(placed[k].p);
      const Rgb c = colour_of(placed[start].i);
      p.polyline(run, (pass ? Paint::stroke(shade(c, 45), 1, 2) : Paint::stroke(c, 0.18, 5))
                          .with(" stroke-linecap=\"round\" stroke-linejoin=\"round\""));
      start = end;
    }
  }
  for (const Placed& q : placed) p.circle(q.p.x, q.p.y, 4.5, Paint::fill(shade(colour_of(q.i), 70)));
}

// One polygon per series (grouped by colour index), its points around the
// ring by angle, over its shadow on the floor.
void draw_radar(Picture& p, const Scene& s) {
  std::map<double, std::vector<size_t>> groups;
  for (size_t i = 0; i < s.n; ++i) {
    double key = s.uses_colours ? std::floor(s.data.colours[i] + 0.5) : 0;
    if (std::isnan(key)) key = 0;
    groups[key].push_back(i);
  }
  for (auto& [key, idx] : groups) {
    // Around the ring by angle; a point without one (NaN) after the others.
    auto angle = [&](size_t i) { return std::atan2(s.data.z[i], s.data.x[i]); };
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return less_nan_last(angle(a), angle(b)); });
    const Rgb c = s.colour(wrapped_index(key, 10));
    std::vector<ScreenPoint> points, floor;
    for (size_t i : idx) {
      const auto q = s.at(s.nx(i), s.ny(i), s.nz(i)), b = s.at(s.nx(i), -0.5, s.nz(i));
      if (q) points.push_back(*q);
      if (q && b) floor.push_back(*b);
    }
    if (points.size() < 3) continue;
    if (floor.size() == points.size()) {
      p.polygon(floor, Paint::fill(c, 0.06));
      for (size_t k = 0; k < floor.size(); ++k) p.line(floor[k], points[k], Paint::stroke(c, 0.18, 1));
    }
    p.polygon(points, Paint::fill(shade(c, 40), 0.3).and_stroke(c, 1, 2.5).with(" stroke-linejoin=\"round\""));
    for (const ScreenPoint& q : points) p.circle(q.x, q.y, 5, Paint::fill(c));
  }
}

void draw_lollipops(Picture& p, const Scene& s) {
  const Stems stems = stems_of(s);
  const std::vector<ScreenPoint>& feet = stems.feet;
  for (const Placed& q : stems.tops) {
    const Rgb c = s.colour(s.slot(q.i));
    p.line(feet[q.i], q.p, Paint::stroke(c, 0.2, 4).with(" stroke-linecap=\"round\""));
    p.line(feet[q.i], q.p, Paint::stroke(c, 1, 1.8).with(" stroke-linecap=\"round\""));
    const GradientStop stops[] = {{0, shade(c, 60)}, {0.65, c}, {1, c, 0.5}};
    ball(p, q.p.x, q.p.y, 10, stops, 3, 0.55);
  }
}

// Start and end of each row on one shared x scale, joined; the start ball
// blue, the end ball pink.
void draw_dumbbells(Picture& p, const Scene& s) {
  const SceneAxis& scale = s.axes[0];
  struct Bell {
    ScreenPoint a, b;
  };
  std::vector<Placed> mids;
  std::vector<Bell> bells(s.n);
  for (size_t i = 0; i < s.n; ++i) {
    const double ny = s.ny(i), h = 0.12 * ny;
    const auto a = s.at(scale.at(s.data.x[i]), ny, h), b = s.at(scale.at(s.data.z[i]), ny, h);
    if (!a || !b) continue;
    bells[i] = {*a, *b};
    mids.push_back({{0, 0, (a->d + b->d) / 2}, i});
  }
  const Rgb blue{0x60, 0xa5, 0xfa}, pink{0xf4, 0x72, 0xb6};
  for (const Placed& q : far_first(std::move(mids))) {
    const Rgb c = s.colour(s.slot(q.i));
    const Bell& bell = bells[q.i];
    p.line(bell.a, bell.b, Paint::stroke(c, 0.25, 5).with(" stroke-linecap=\"round\""));
    p.line(bell.a, bell.b, Paint::stroke(c, 1, 2.5).with(" stroke-linecap=\"round\""));
    const GradientStop start[] = {{0, shade(c, 60)}, {0.65, blue}, {1, blue, 0.5}};
    const GradientStop end[] = {{0, shade(c, 60)}, {0.65, pink}, {1, pink, 0.5}};
    ball(p, bell.a.x, bell.a.y, 9, start, 2.25, 0.5);
    ball(p, bell.b.x, bell.b.y, 9, end, 2.25, 0.5);
  }
}

}  // namespace zq::plot::scene
