/*
 * Computes the box around one drawn shape from its attributes alone: simple shapes by arithmetic,
 * point lists and paths by reading numbers in order and growing an extent. A path is walked
 * command by command with a current point. Curves and arcs add their end and the points where x or
 * y turns back, so control points off the drawn curve do not widen the box; they count on their
 * start having been added by an earlier step. Where a number a command needs cannot be read, the
 * box of what came before is the answer.
 */
#include "html/svg_shape_box.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

namespace zq::html {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The bounds start inside out, so the first point sets all four and an extent without points can
// be told apart.
struct Extent {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    // With the stored bound as the first argument, min and max return it when the new value is
    // NaN; swapped arguments would let the NaN into the box.
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  std::optional<ShapeBox> box() const {
    // A single point passes and gives width and height 0; (2,3) and (5,1) give x 2, y 1, width 3,
    // height 2.
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    return ShapeBox{x0, y0, x1 - x0, y1 - y0};
  }
};

// The numbers of a points list or a path's data, with the command letters
// of a path between them.
class PathReader {
 public:
  explicit PathReader(std::string_view d) : d_(d) {}
  void skip() {
    while (i_ < d_.size() && (d_[i_] == ' ' || d_[i_] == ',' || d_[i_] == '\n' || d_[i_] == '\t' || d_[i_] == '\r')) ++i_;
  }
  bool at_end() {
    skip();
    return i_ >= d_.size();
  }
  bool at_command() {
    skip();
    return i_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[i_])) && d_[i_] != 'e' && d_[i_] != 'E';
  }
  // Valid only right after at_command() returned true: it neither skips blanks nor checks for the
  // end.
  char command() { return d_[i_++]; }
  // parse_float_prefix does not tell how far it read, so the text is walked a second time here.
  // Both must agree on what a number is, or the next read starts in the wrong place: "1.5.5"
  // yields 1.5 and then .5, "10-5" yields 10 and then -5.
  std::optional<double> number() {
    skip();
    const std::optional<double> v = parse_float_prefix(d_.substr(i_));
    if (!v) return std::nullopt;
    // Past the number's text: sign, digits, point, exponent.
    size_t j = i_;
    if (j < d_.size() && (d_[j] == '+' || d_[j] == '-')) ++j;
    bool point = false;
    while (j < d_.size() && (std::isdigit(static_cast<unsigned char>(d_[j])) || (d_[j] == '.' && !point))) {
      if (d_[j] == '.') point = true;
      ++j;
    }
    if (j < d_.size() && (d_[j] == 'e' || d_[j] == 'E')) {
      size_t k = j + 1;
      if (k < d_.size() && (d_[k] == '+' || d_[k] == '-')) ++k;
      if (k < d_.size() && std::isdigit(static_cast<unsigned char>(d_[k]))) {
        while (k < d_.size() && std::isdigit(static_cast<unsigned char>(d_[k]))) ++k;
        j = k;
      }
    }
    i_ = j;
    return v;
  }
  // An arc's flag: one digit, written with or without a separator.
  std::optional<double> flag() {
    skip();
    if (i_ < d_.size() && (d_[i_] == '0' || d_[i_] == '1')) return d_[i_++] - '0';
    return std::nullopt;
  }

 private:
  std::string_view d_;
  size_t i_ = 0;
};

// The tight extent of a cubic or quadratic segment: its ends and the
// turning points between them.
void add_cubic(Extent& e, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
  // The start is not added here, so the caller must have done it.
  e.add(x3, y3);
  auto axis = [&](double p0, double p1, double p2, double p3, bool is_x) {
    // A third of the curve's derivative is a*t*t + b*t + c; its roots between 0 and 1 are where
    // this coordinate turns.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    std::vector<double> roots;
    // A quadratic raised to a cubic has an a of zero up to rounding, and dividing by it would
    // throw the roots far off, so the linear equation is solved instead.
    if (std::fabs(a) < 1e-12) {
      if (std::fabs(b) > 1e-12) roots.push_back(-c / b);
    } else {
      const double disc = b * b - 4 * a * c;
      if (disc >= 0) {
        const double s = std::sqrt(disc);
        roots.push_back((-b + s) / (2 * a));
        roots.push_back((-b - s) / (2 * a));
      }
    }
    for (double t : roots) {
      if (!(t > 0 && t < 1)) continue;
      const double u = 1 - t;
      const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      // Only one coordinate may grow here, so the other gets a value already within the bounds.
      if (is_x) e.add(v, e.y0 <= e.y1 ? e.y0 : y3);
      else e.add(e.x0 <= e.x1 ? e.x0 : x3, v);
    }
  };
  axis(x0, x1, x2, x3, true);
  axis(y0, y1, y2, y3, false);
}

// The tight extent of an elliptical arc from (x0, y0) as the path's A
// command gives it (SVG's endpoint parameterisation).
void add_arc(Extent& e, double x0, double y0, double rx, double ry, double phi_deg, bool large, bool sweep, double x,
             double y) {
  e.add(x, y);
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A zero radius means a straight line and equal ends draw nothing, so the end point is enough;
  // the divisions below also need radii other than zero.
  if (rx == 0 || ry == 0 || (x0 == x && y0 == y)) return;
  const double phi = phi_deg * kPi / 180, cs = std::cos(phi), sn = std::sin(phi);
  const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
  const double x1p = cs * dx + sn * dy, y1p = -sn * dx + cs * dy;
  const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  // Radii too short to span both ends grow in proportion until they just do: ends 10 apart with
  // radii of 3 give a lambda of 25/9 and radii of 5.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // For radii enlarged above, num is zero in exact arithmetic; rounding can push it below, and the
  // root would be NaN without the clamp.
  double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses of this size pass through both ends; the sign picks the centre that fits the two
  // flags.
  if (large == sweep) k = -k;
  const double cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
  const double cx = cs * cxp - sn * cyp + (x0 + x) / 2, cy = sn * cxp + cs * cyp + (y0 + y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double t1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  // atan2 stays within half a turn, so a full turn is added or taken off where the direction
  // disagrees with the sweep flag: 90 degrees with sweep off becomes -270.
  double dt = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  if (!sweep && dt > 0) dt -= 2 * kPi;
  if (sweep && dt < 0) dt += 2 * kPi;
  // Where x and y turn along the ellipse, if the arc passes there.
  const double tx = std::atan2(-ry * sn, rx * cs), ty = std::atan2(ry * cs, rx * sn);
  for (double base : {tx, tx + kPi, ty, ty + kPi}) {
    // t1 lies within half a turn and dt within a full one, so two laps to either side cover the
    // angles the arc can pass.
    for (int turn = -2; turn <= 2; ++turn) {
      const double t = base + turn * 2 * kPi;
      const double rel = dt >= 0 ? t - t1 : t1 - t;
      // From (0,0) to (10,0) with radii 5 and sweep on, the centre is (5,0) and t1 and dt are both
      // 180 degrees. The candidate at 270 lies between and adds (5,-5), so the box is 0, -5, 10,
      // 5.
      if (rel > 0 && rel < std::fabs(dt))
        e.add(cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn, cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs);
    }
  }
}

std::optional<ShapeBox> path_box(std::string_view d) {
  PathReader r(d);
  Extent e;
  double x = 0, y = 0, sx = 0, sy = 0, cx = 0, cy = 0;  // current, subpath start, last control point
  char last = 0;
  char cmd = 0;
  while (!r.at_end()) {
    // Coordinates without a letter of their own reuse the last command, so "L1,2 3,4" draws two
    // lines. Data that starts with a number has no command and no box.
    if (r.at_command()) cmd = r.command();
    else if (cmd == 0) return std::nullopt;
    const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
    // One offset serves all pairs of a command: the points of a relative curve count from where it
    // starts, not from each other.
    const double ox = rel ? x : 0, oy = rel ? y : 0;
    auto num = [&]() { return r.number(); };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M':
      case 'L':
      case 'T': {
        // Declarators are evaluated left to right, so x is read before y; as arguments of one call
        // their order would be open.
        const auto a = num(), b = num();
        if (!a || !b) return e.box();
        const double nx = *a + ox, ny = *b + oy;
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'T') {
          // The implied control point mirrors the last one only after a Q or T: at (10,0) after a
          // control of (5,10) it is (15,-10). Otherwise it is the current point, which makes the
          // curve straight.
          const bool smooth = last == 'Q' || last == 'T';
          const double qx = smooth ? 2 * x - cx : x, qy = smooth ? 2 * y - cy : y;
          // The same curve as a cubic, each control two thirds of the way from an end to the
          // single one. From (0,0) over (5,10) to (10,0), y turns at t = 0.5 with the value 5, so
          // the box is 5 high, not 10.
          add_cubic(e, x, y, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), nx + 2.0 / 3 * (qx - nx),
                    ny + 2.0 / 3 * (qy - ny), nx, ny);
          // Kept although it may be implied, so that a following T mirrors it in turn.
          cx = qx;
          cy = qy;
        } else {
          e.add(nx, ny);
        }
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'M') {
          sx = nx;
          sy = ny;
          cmd = rel ? 'l' : 'L';  // further pairs are lines
        }
        x = nx;
        y = ny;
        break;
      }
      case 'H': {
        const auto a = num();
        if (!a) return e.box();
        x = *a + ox;
        e.add(x, y);
        break;
      }
      case 'V': {
        const auto a = num();
        if (!a) return e.box();
        y = *a + oy;
        e.add(x, y);
        break;
      }
      case 'C':
      case 'S': {
        double x1, y1;
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'C') {
          const auto a = num(), b = num();
          if (!a || !b) return e.box();
          x1 = *a + ox;
          y1 = *b + oy;
        } else {
          const bool smooth = last == 'C' || last == 'S';
          x1 = smooth ? 2 * x - cx : x;
          y1 = smooth ? 2 * y - cy : y;
        }
        const auto c = num(), dd = num(), f = num(), g = num();
        if (!c || !dd || !f || !g) return e.box();
        add_cubic(e, x, y, x1, y1, *c + ox, *dd + oy, *f + ox, *g + oy);
        // A following S mirrors the second control point, so the first is not kept.
        cx = *c + ox;
        cy = *dd + oy;
        x = *f + ox;
        y = *g + oy;
        break;
      }
      case 'Q': {
        const auto a = num(), b = num(), c = num(), dd = num();
        if (!a || !b || !c || !dd) return e.box();
        const double qx = *a + ox, qy = *b + oy, nx = *c + ox, ny = *dd + oy;
        add_cubic(e, x, y, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), nx + 2.0 / 3 * (qx - nx),
                  ny + 2.0 / 3 * (qy - ny), nx, ny);
        cx = qx;
        cy = qy;
        x = nx;
        y = ny;
        break;
      }
      case 'A': {
        const auto a = num(), b = num(), phi = num();
        // Flags may touch the number behind them: in "0110" they are 0 and 1 and the x is 10,
        // where number() would take all four digits as one value.
        const auto large = r.flag(), sweep = r.flag();
        const auto nx = num(), ny = num();
        if (!a || !b || !phi || !large || !sweep || !nx || !ny) return e.box();
        add_arc(e, x, y, *a, *b, *phi, *large != 0, *sweep != 0, *nx + ox, *ny + oy);
        x = *nx + ox;
        y = *ny + oy;
        break;
      }
      case 'Z':
        x = sx;
        y = sy;
        break;
      default:
        return e.box();
    }
    // Stored in upper case, so the tests for a smooth curve cover relative and absolute commands
    // alike.
    last = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
  }
  return e.box();
}

std::optional<ShapeBox> points_box(std::string_view points) {
  PathReader r(points);
  Extent e;
  while (!r.at_end()) {
    const auto a = r.number(), b = r.number();
    // An x without its y is dropped: "0,0 10,5 7" gives the box of the first two points.
    if (!a || !b) break;
    e.add(*a, *b);
  }
  return e.box();
}

}  // namespace

// Missing or unreadable numeric attributes count as 0, and the stroke's width is not included. A
// polyline, polygon or path without a readable point has no box either.
std::optional<ShapeBox> shape_box(const SvgTag& t) {
  if (t.name == "rect") return ShapeBox{t.number("x"), t.number("y"), t.number("width"), t.number("height")};
  if (t.name == "circle") {
    const double r = t.number("r");
    return ShapeBox{t.number("cx") - r, t.number("cy") - r, 2 * r, 2 * r};
  }
  if (t.name == "ellipse") {
    const double rx = t.number("rx"), ry = t.number("ry");
    return ShapeBox{t.number("cx") - rx, t.number("cy") - ry, 2 * rx, 2 * ry};
  }
  if (t.name == "line") {
    const double x1 = t.number("x1"), x2 = t.number("x2"), y1 = t.number("y1"), y2 = t.number("y2");
    return ShapeBox{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
  }
  if (t.name == "polyline" || t.name == "polygon") return points_box(t.attr("points").value_or(""));
  if (t.name == "path") return path_box(t.attr("d").value_or(""));
  return std::nullopt;
}

}  // namespace zq::html
