/*
 * Draws one series as a polyline that reaches each next value by horizontal and vertical pieces
 * only. The step word is turned into a shape once, and the loop then adds that shape's corners
 * between the previous pixel point and the current one. Circles, when asked for, sit on the data
 * points and not on the corners.
 */
#include "plot/statistical/line/stepped.hpp"

#include <algorithm>

#include "plot/statistical/line/frame.hpp"

namespace zq::plot {

namespace {

// The letters give the pieces between two points in drawing order: h horizontal, v vertical.
enum class StepShape { Hv, Vh, Hvh, Vhv };

// Any unlisted word, the empty one included, falls back to Hv.
StepShape step_shape_of(std::string_view word) {
  if (word == "vh") return StepShape::Vh;
  if (word == "hvh") return StepShape::Hvh;
  if (word == "vhv") return StepShape::Vhv;
  return StepShape::Hv;
}

// Added in 64 bits so that two large pixels cannot overflow; the half is cut off towards zero, so
// 10 and 15 give 12.
int32_t midpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

}  // namespace

std::string line_render_stepped(const LineOptions& o) {
  const LineSeriesSet set = single_series_set(o);
  const size_t n = set.n;
  if (n < 2) return {};
  LineStylePage page(o, set, set.range(), 56, 100);
  const LineGeometry& g = page.geometry;
  const uint32_t colour = colour_or_default(o.color_hex);
  const StepShape shape = step_shape_of(o.step_shape);

  MarkWriter w(page.canvas.out);
  // The step line draws two or three points a value: its values tell the
  // re-layout the range only.
  LineMark line = page.mark(0, {});
  line.values = std::span<const double>(o.values).first(n);
  open_line_mark(w, "polyline", line);
  w.lit("fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").text(page.width_text);
  w.lit("\" stroke-linecap=\"round\" stroke-linejoin=\"miter\" points=\"");
  // px and py hold the last data point, from which the next step starts.
  int32_t px = g.x(0), py = g.y(o.values[0]);
  w.end(put_point(w.begin(50), true, px, py));
  for (size_t i = 1; i < n; ++i) {
    const int32_t x = g.x(i), y = g.y(o.values[i]);
    char* p = w.begin(200);
    // Each case ends on (x, y). From (10, 40) to (30, 20), Vh turns at (10, 20), Hvh at (20, 40)
    // and (20, 20), Vhv at (10, 30) and (30, 30), and Hv at (30, 40).
    switch (shape) {
      case StepShape::Vh:
        p = put_point(p, false, px, y);
        p = put_point(p, false, x, y);
        break;
      case StepShape::Hvh: {
        const int32_t xm = midpoint(px, x);
        p = put_point(p, false, xm, py);
        p = put_point(p, false, xm, y);
        p = put_point(p, false, x, y);
        break;
      }
      case StepShape::Vhv: {
        const int32_t ym = midpoint(py, y);
        p = put_point(p, false, px, ym);
        p = put_point(p, false, x, ym);
        p = put_point(p, false, x, y);
        break;
      }
      case StepShape::Hv:
        p = put_point(p, false, x, py);
        p = put_point(p, false, x, y);
        break;
    }
    w.end(p);
    // Moved on only after the corners are written, since they need the old point.
    px = x;
    py = y;
  }
  w.lit("\"/>");
  if (o.show_points) {
    for (size_t i = 0; i < n; ++i) {
      open_point_mark(w, 0, i, o.values[i], "", page.label(i), g.x(i), g.y(o.values[i]));
      w.lit("r=\"").i32(o.marker_size);
      w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"1\"/>");
    }
  }
  return page.finish(w, {}, {.with_class = false});
}

}  // namespace zq::plot
