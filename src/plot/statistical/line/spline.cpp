/*
 * Draws one series as a smooth path that runs through its data points. The values become integer
 * pixels first; then each neighbouring pair gives one cubic segment, whose two control points are
 * worked out from the points on either side. Circles, when asked for, follow the path and so lie
 * on top of it.
 */
#include "plot/statistical/line/spline.hpp"

#include <algorithm>
#include <vector>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {

struct Point {
  int32_t x, y;
};

// One control coordinate: the difference of two integer pixels, scaled by t.
int32_t control(int32_t base, int32_t a, int32_t b, double t, bool plus) {
  // The subtraction is done in 64 bits, as two far-apart pixels could overflow 32. With base 100,
  // a 160, b 40 and t 0.125, d is 15 and the result 115 or 85.
  const double d = static_cast<double>(int64_t{a} - int64_t{b}) * t;
  return sat_i32(plus ? base + d : base - d);
}

}  // namespace

std::string line_render_spline(const LineOptions& o) {
  const LineSeriesSet set = single_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  LineStylePage page(o, set, set.range(), 56, 100);
  const LineGeometry& g = page.geometry;
  std::vector<Point> pts(n);
  for (size_t i = 0; i < n; ++i) pts[i] = {g.x(i), g.y(o.values[i])};

  const uint32_t colour = colour_or_default(o.color_hex);
  // Tension 0 puts the control points on the segment's ends and gives straight lines; 1 gives the
  // full curve.
  const double t = std::clamp(o.spline_tension, 0.0, 1.0) / 6.0;  // NaN stays NaN, as T then gives 0
  MarkWriter w(page.canvas.out);
  open_line_mark(w, "path", page.mark(0, o.values)).lit("fill=\"none\" stroke=\"#").hex6(colour);
  w.lit("\" stroke-width=\"").text(page.width_text);
  w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"M ").i32(pts[0].x).lit(" ").i32(pts[0].y);
  for (size_t j = 0; j + 1 < n; ++j) {
    // The first and last segments lack an outer neighbour, so the end point stands in for it. With
    // two points in all, the curve is thus a straight line.
    const Point p0 = pts[j == 0 ? 0 : j - 1], p1 = pts[j], p2 = pts[j + 1];
    const Point p3 = j + 2 < n ? pts[j + 2] : p2;
    const int32_t v[6] = {control(p1.x, p2.x, p0.x, t, true), control(p1.y, p2.y, p0.y, t, true),
                          control(p2.x, p3.x, p1.x, t, false), control(p2.y, p3.y, p1.y, t, false),
                          p2.x, p2.y};
    // The 160 bytes cover the two letters and six numbers of at most 11 characters, each with a
    // space.
    char* p = w.begin(160);
    p = put_lit(p, " C");
    for (int32_t k : v) {
      *p++ = ' ';
      p = put_int(p, k);
    }
    w.end(p);
  }
  w.lit("\"/>");
  if (o.show_points) {
    for (size_t i = 0; i < n; ++i) {
      const Point& p = pts[i];
      open_point_mark(w, 0, i, o.values[i], "", page.label(i), p.x, p.y);
      w.lit("r=\"").i32(o.marker_size);
      w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
    }
  }
  return page.finish(w, {}, {});
}

}  // namespace zq::plot
