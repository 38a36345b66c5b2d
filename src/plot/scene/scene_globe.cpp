// The globe: the ocean, the countries of the page's map on the near side,
// the outline and the graticule, then each point as a pin by its value,
// nearest last. Country outlines are written to the whole pixel.
#include <algorithm>
#include <cmath>

#include "plot/default/_3d/depth_order.hpp"
#include "plot/scene/scene_marks.hpp"

namespace zq::plot::scene {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr Rgb kWhite{255, 255, 255};

// The globe's flattened projection: r scales x, kz scales the height of a latitude, and kp shifts
// near points down and far ones up to suggest the tilt. cw and sw are the cosine and sine of the
// yaw.
struct Sphere {
  double mx, my, r, cw, sw, kz, kp;
  // A place (radians) on the canvas and how far it faces the eye (-1 ... 1).
  ScreenPoint at(double lon, double lat) const {
    const double cl = std::cos(lon), sl = std::sin(lon), cp = std::cos(lat), sp = std::sin(lat);
    // The angle sum formulas give the cosine and sine of lon + yaw without further trigonometric
    // calls per point; py, the facing, is then cos(lat) times that sine.
    const double c = cl * cw - sl * sw, s = sl * cw + cl * sw, py = cp * s;
    return {mx - cp * c * r, my - sp * kz - py * kp, py};
  }
};

std::string circle_element(double x, double y, double r) {
  std::string out = "<circle cx=\"";
  push_coord(out, x);
  out.append("\" cy=\"");
  push_coord(out, y);
  out.append("\" r=\"");
  push_coord(out, r);
  out.append("\"/>");
  return out;
}

// The focus (fx, fy) is where the first stop's colour sits; moving it off the centre (cx, cy)
// makes the ball look lit from one side.
std::string radial(Picture& p, double cx, double cy, double r, double fx, double fy, std::span<const GradientStop> stops) {
  std::string g = " cx=\"";
  push_coord(g, cx);
  g.append("\" cy=\"");
  push_coord(g, cy);
  g.append("\" r=\"");
  push_coord(g, r);
  g.append("\" fx=\"");
  push_coord(g, fx);
  g.append("\" fy=\"");
  push_coord(g, fy);
  g.push_back('"');
  return p.user_gradient(true, g, stops);
}

// One country ring as a closed subpath in whole pixels, each point a step
// from the last, repeated points dropped; nothing when fewer than three
// remain.
void append_ring(std::string& d, const std::vector<ScreenPoint>& ring) {
  std::vector<std::pair<int64_t, int64_t>> kept;
  for (const ScreenPoint& q : ring) {
    // The clamp keeps the rounded values well inside int64_t and the path numbers short.
    const std::pair<int64_t, int64_t> at{std::llround(std::clamp(q.x, -1e6, 1e6)), std::llround(std::clamp(q.y, -1e6, 1e6))};
    if (kept.empty() || kept.back() != at) kept.push_back(at);
  }
  if (kept.size() < 3) return;
  d.push_back('M');
  d.append(std::to_string(kept[0].first)).push_back(' ');
  d.append(std::to_string(kept[0].second));
  d.push_back('l');
  for (size_t k = 1; k < kept.size(); ++k) {
    const int64_t dx = kept[k].first - kept[k - 1].first, dy = kept[k].second - kept[k - 1].second;
    // A minus sign already separates two numbers, so a space is written only before a non-negative
    // one: steps (3, -2) and (-1, 4) give "l3-2-1 4". The first dx needs none because it follows
    // the letter l.
    if (k > 1 && dx >= 0) d.push_back(' ');
    d.append(std::to_string(dx));
    if (dy >= 0) d.push_back(' ');
    d.append(std::to_string(dy));
  }
  d.push_back('z');
}

}  // namespace

void draw_globe(Picture& p, const Scene& s) {
  // The radius depends on the canvas alone, so the camera's zoom does not change the globe's size;
  // only its yaw, pitch and centre are used.
  const double r = 0.35 * std::min(s.data.width, s.data.height), pitch = s.camera.pitch(), yaw = s.camera.yaw();
  const Sphere sphere{s.camera.mx(), s.camera.my(), r, std::cos(yaw), std::sin(yaw), 0.95 * r, r * std::sin(pitch) * 0.3};
  const double mx = sphere.mx, my = sphere.my;
  // The stops are shares of 1.18 r, so the first lies at about 0.92 r, under the ocean drawn next,
  // and the glow seen outside the rim fades to nothing at 1.18 r.
  const GradientStop halo[] = {{0.78, {56, 189, 248}, 0.12}, {0.89, {99, 102, 241}, 0.06}, {1, {0, 0, 0}, 0}};
  p.circle(mx, my, 1.18 * r, Paint::fill_url(radial(p, mx, my, 1.18 * r, mx, my, halo)));
  const Rgb ocean[3] = {s.dark ? Rgb{0x1e, 0x3a, 0x5f} : Rgb{0xbf, 0xdb, 0xfe},
                        s.dark ? Rgb{0x0f, 0x28, 0x47} : Rgb{0x93, 0xc5, 0xfd},
                        s.dark ? Rgb{0x0a, 0x16, 0x28} : Rgb{0x60, 0xa5, 0xfa}};
  const GradientStop sea[] = {{0, ocean[0]}, {0.5, ocean[1]}, {1, ocean[2]}};
  p.circle(mx, my, r, Paint::fill_url(radial(p, mx, my, r, mx - 0.3 * r, my - 0.3 * r, sea)));

  // One clip circle serves both the land and the graticule groups. The group tags are appended
  // straight to the body, so they must stay in order around the drawing calls they enclose.
  const std::string clip = p.clip(circle_element(mx, my, r));
  std::string& out = p.body();
  out.append("<g clip-path=\"url(#").append(clip).append(")\">");
  // The countries whose rings face the eye on the whole, shaded by how far.
  const Rgb border = s.dark ? Rgb{100, 200, 150} : Rgb{0, 80, 40};
  std::vector<ScreenPoint> ring;
  for (const std::vector<double>& a : s.data.map) {
    const size_t n = a.size() / 2;
    if (n < 3) continue;
    ring.clear();
    double facing = 0;
    for (size_t j = 0; j < n; ++j) {
      // Map units run from 0 to 10000 across the map's extent, with y counted downward from 83.6
      // degrees north. The pair (5000, 5000) gives longitude -169.11 + 179.8 = 10.69 and latitude
      // 83.6 - 71.055 = 12.545.
      const double lon = (-169.11 + a[2 * j] * 0.0001 * 359.6) * kDegree, lat = (83.6 - a[2 * j + 1] * 0.0001 * 142.11) * kDegree;
      ring.push_back(sphere.at(lon, lat));
      facing += ring.back().d;
    }
    facing /= static_cast<double>(n);
    // The mean over the ring decides for the whole country, with some slack past the rim so that
    // one straddling it is not dropped; its far points are still drawn where they project.
    if (!(facing >= -0.15)) continue;
    // Maps a facing of -0.15 ... 1 to 0 ... 1: 0.425 gives 0.5, and so a red of 55 for land in the
    // dark scene.
    const double t = std::min(1.0, std::max(0.0, (facing + 0.15) / 1.15));
    const Rgb land = s.dark ? Rgb{static_cast<int>(std::round(40 + 30 * t)), static_cast<int>(std::round(68 + 35 * t)),
                                  static_cast<int>(std::round(55 + 25 * t))}
                            : Rgb{static_cast<int>(std::round(100 + 45 * t)), static_cast<int>(std::round(140 + 45 * t)),
                                  static_cast<int>(std::round(108 + 35 * t))};
    std::string d;
    append_ring(d, ring);
    p.path(d, Paint::fill(land).and_stroke(border, s.dark ? 0.18 : 0.12, 0.4));
  }
  out.append("</g>");
  p.circle(mx, my, r, Paint::stroke(s.dark ? Rgb{56, 189, 248} : Rgb{0, 0, 0}, s.dark ? 0.35 : 0.15, 1.5));

  // The graticule: parallels every 30 degrees, and the near halves of the
  // meridians.
  out.append("<g clip-path=\"url(#").append(clip).append(")\">");
  const Rgb grid = s.dark ? Rgb{56, 189, 248} : Rgb{0, 0, 0};
  for (int lat = -60; lat <= 60; lat += 30) {
    const double f = lat * kDegree;
    // A parallel is a whole ellipse that narrows with the cosine of its latitude: at 60 degrees it
    // is 0.5 r by 0.075 r, centred about 0.82 r above the middle.
    p.ellipse(mx, my - r * std::sin(f) * 0.95, r * std::cos(f), 0.15 * r * std::cos(f),
              Paint::stroke(grid, s.dark ? 0.07 : 0.04, 0.4));
  }
  std::string meridians;
  for (int lon = 0; lon < 360; lon += 30) {
    const double l = lon * kDegree + yaw, cl = std::cos(l), sl = std::sin(l);
    // Whether the pen is down: after a hidden stretch the next visible point starts a new subpath
    // with M, so no line is drawn across the far side. All twelve meridians share one path.
    bool on = false;
    for (int lat = -90; lat <= 90; lat += 5) {
      const double f = lat * kDegree, cp = std::cos(f), py = cp * sl;
      if (py < -0.05) {
        on = false;
        continue;
      }
      meridians.push_back(on ? 'L' : 'M');
      // The same projection as Sphere::at, written out because cl and sl already include the yaw
      // and stay fixed along a meridian.
      push_coord(meridians, mx - cp * cl * r);
      meridians.push_back(' ');
      push_coord(meridians, my - std::sin(f) * sphere.kz - py * sphere.kp);
      on = true;
    }
  }
  p.path(meridians, Paint::stroke(grid, s.dark ? 0.05 : 0.03, 0.3));
  out.append("</g>");

  // The pins on the near side, farthest first.
  struct Pin {
    ScreenPoint at;
    size_t i;
  };
  std::vector<Pin> pins;
  std::vector<double> depths;
  for (size_t i = 0; i < s.n; ++i) {
    const ScreenPoint q = sphere.at(s.data.x[i] * kDegree, s.data.y[i] * kDegree);
    // Pins slightly past the rim are kept, and a NaN facing is dropped.
    if (!(q.d >= -0.1)) continue;
    pins.push_back({q, i});
    // The ordering expects a depth that grows with distance, so the sign is turned: facings 0.9
    // and 0.2 become -0.9 and -0.2, and the pin at 0.9 is painted last.
    depths.push_back(-q.d);  // nearest has the largest facing
  }
  // k indexes the kept pins, not the scene's points; pin.i leads back to the point's value and
  // colour.
  for (size_t k : plot3d_far_first(depths)) {
    const Pin& pin = pins[k];
    const double share = std::min(1.0, std::max(0.0, (s.data.z[pin.i] - s.z.min) / s.z.range));
    const Rgb c = s.colour(s.slot(pin.i));
    // With r = 200, a share of 0.5 gives a stem of 35 px and a head radius of 5.5. The floors of 4
    // keep the lowest values visible: at share 0 both are 4.
    const double h = std::max(4.0, share * r * 0.35), size = std::max(4.0, 3 + 5 * share), head = pin.at.y - h;
    const ScreenPoint top{pin.at.x, head};
    // A wide faint line goes down first as a glow, and the thin solid stem is painted over it.
    p.line(pin.at, top, Paint::stroke(c, 0.3, 4).with(" stroke-linecap=\"round\""));
    p.line(pin.at, top, Paint::stroke(c, 1, 2));
    const GradientStop ball[] = {{0, shade(c, 60)}, {0.6, c}, {1, c, 0.5}};
    p.circle(pin.at.x, head, size, Paint::fill_url(p.ball_gradient(ball)));
    p.circle(pin.at.x - 0.25 * size, head - 0.25 * size, 0.25 * size, Paint::fill(kWhite, 0.5));
  }
}

}  // namespace zq::plot::scene
