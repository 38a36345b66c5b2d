// The frame every radar page shares: geometry and axis angles, where values
// land, the rings, spokes and labels, polygons and dots, the legend and the
// page skeleton. Each style file writes only its own marks.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/radar/options.hpp"

namespace zq::plot {

// Most vertices (axes x series) a radar draws; beyond it the page is empty.
inline constexpr uint64_t kRadarMaxVertices = 10'000'000;
// Axes x series in 64 bits.
uint64_t radar_vertex_count(const RadarOptions& o);

// How the axis names stand round the rings: as the design places them while
// they fit; else with the radius shrunk to give them room, each shortened
// to its room (the whole name in a <title>), and left out where it would
// cover a neighbour (its name then in the spoke's <title>).
struct RadarNames {
  bool kept = true;
  std::vector<std::string> shown;  // fitted: the text drawn, empty where left out
};

struct RadarGeometry {
  double cx = 0;
  double cy = 0;
  double radius = 0;
  int32_t legend_width = 0;
  int32_t title_height = 0;
  size_t axis_count = 0;
  size_t series_count = 0;
  double max_value = 1;  // the value at the outer ring, at least 1
  // The values the rings must cover (0 counts: missing values stand there).
  DataRange data;
  // The radial axis: the design's five rings from 0 at the centre to
  // max_value while they tell the truth; else a general axis whose minimum
  // (the data's, or below it) is the centre, with the zero ring marked.
  ValueAxis axis;
  RadarNames names;
  // cos and sin of every axis angle, computed once.
  std::vector<double> cos_a;
  std::vector<double> sin_a;
};

// Axis k of n: k * (-2pi) / n + pi/2, evaluated in this order.
double radar_axis_angle(size_t k, size_t n);
// The standard layout; its axis and names are set by radar_fit_frame.
RadarGeometry radar_standard_layout(const RadarOptions& o);
// Whether value_axis surely keeps the design's five rings from 0 to
// max_value over `data`: a cheap bound in place of writing, reading back
// and measuring their texts.
bool radar_design_rings_hold(DataRange data, double max_value);
// The radial axis over g.data and g.max_value, and the names' layout (which
// may shrink the radius), once the style has adjusted the scale.
void radar_fit_frame(RadarGeometry& g, const RadarOptions& o);

struct RadarPoint {
  double x;
  double y;
};

// Distance from the centre of a value on the scale. The design's rings:
// values at or below 0 (NaN too) at the centre, the ratio kept below 1
// unless it is not, times the radius. A general axis: the value's share of
// it (NaN counts as 0) within [0, 1], times the radius.
inline double radar_reach(double value, const RadarGeometry& g) {
  if (!g.axis.kept) return std::clamp(g.axis.fraction(std::isnan(value) ? 0.0 : value), 0.0, 1.0) * g.radius;
  double t = value > 0 ? value : 0;
  t = t / g.max_value;
  if (!(t < 1)) t = 1;
  return t * g.radius;
}
// One point per axis first .. end-1: value k, 0 when the list has none.
void radar_vertex_points(std::vector<RadarPoint>& out, std::span<const double> values, const RadarGeometry& g,
                         size_t first, size_t end);

// The frame's colours and classes: the shared frame and the deluxe one.
struct RadarFrameStyle {
  std::string_view ring_tail;        // after the ring's points, to "/>"
  double ring_label_dx;
  std::string_view ring_label_fill;
  std::string_view spoke_tail;       // after y2's value, to "/>"
  std::string_view axis_label_fill;
  std::string_view zero_ring_tail;   // the ring of the value 0 on a general axis
  // Ring texts written over the series: their fill and the rest of their
  // attributes (a halo that keeps them readable over marks).
  std::string_view ring_label_over_fill;
  std::string_view ring_label_over_attrs;
};
extern const RadarFrameStyle kRadarFrame;
extern const RadarFrameStyle kRadarDeluxeFrame;

// A ring value: a whole value in full plain decimal, else two decimals.
void push_radar_ring_value(std::string& out, double v);

// `<polygon points="x,y x,y ..."`, left open for the caller's attributes.
void radar_polygon_points(MarkWriter& w, std::span<const RadarPoint> points);
// `<circle cx=".." cy=".." r="{r}" fill="#{colour}"/>` per point.
void radar_draw_vertex_dots(MarkWriter& w, std::span<const RadarPoint> points, uint32_t colour, double r);
// `<g data-series="{k}">`.
void radar_group_start(MarkWriter& w, size_t k);
// `<circle cx=".." cy=".." r="`: the start every vertex mark shares.
char* put_radar_circle_start(char* p, RadarPoint q);

// Colour k of the options' colours, else of the style's own palette.
uint32_t radar_colour(const RadarOptions& o, size_t k, std::span<const uint32_t> fallback = kDefaultPalette);
// One legend item per named series, only with two or more series.
void radar_draw_legend(std::string& svg, const RadarOptions& o, const RadarGeometry& g,
                       std::span<const uint32_t> fallback = kDefaultPalette);

// The outline styles' series: per series in list order (or in `order`) a
// group holding the polygon through its vertices, whose attributes
// `finish(w, k, colour)` writes to "/>", then `marks(w, points, colour)`.
template <class Finish, class Marks>
void radar_draw_series_polygons(MarkWriter& w, const RadarOptions& o, const RadarGeometry& g,
                                std::span<const uint32_t> palette, std::span<const size_t> order, Finish finish,
                                Marks marks) {
  std::vector<RadarPoint> points;
  for (size_t i = 0; i < g.series_count; ++i) {
    const size_t k = order.empty() ? i : order[i];
    const uint32_t c = radar_colour(o, k, palette);
    radar_vertex_points(points, o.series[k].values, g, 0, g.axis_count);
    radar_group_start(w, k);
    radar_polygon_points(w, points);
    finish(w, k, c);
    marks(w, std::span<const RadarPoint>(points), c);
    w.lit("</g>");
  }
}

// An opacity fill_alpha / 255 * gain kept within lo .. hi.
double radar_clamped_opacity(uint8_t alpha, double gain, double lo, double hi);

// What a style hands the page skeleton.
struct RadarPageSpec {
  uint64_t bytes_per_vertex = 80;
  uint64_t fixed_bytes = 4096;
  const RadarFrameStyle* frame = &kRadarFrame;
  std::span<const uint32_t> legend_palette = kDefaultPalette;
  // Changes to the standard layout before anything is drawn (the stack scale).
  std::function<void(RadarGeometry&)> adjust;
  // <defs> after the title, before the frame.
  std::function<void(MarkWriter&, const RadarGeometry&)> defs;
  // The series groups.
  std::function<void(MarkWriter&, const RadarGeometry&)> series;
  // How the outline styles fill each series' polygon through its vertices
  // (in list order, in its legend colour): the fill's opacity at the
  // polygon's middle and at its edge (a radial gradient between them); 0
  // for no fill.
  double fill_middle = 0.0;
  double fill_edge = 0.0;
  // What the series paint at a point of the picture over the colour
  // `behind`, or nothing where they paint none: where a ring's value text
  // would stand under them, it is written over them in an ink that reads
  // on that paint. Unset: the outline styles' fills above.
  using PaintAt = std::function<std::optional<uint32_t>(const RadarGeometry&, RadarPoint, uint32_t behind)>;
  PaintAt paint_at;
};

// The sector between axis k and axis k + 1 (mod the axis count) that a
// point's direction from the centre falls in.
size_t radar_sector_of(const RadarGeometry& g, RadarPoint q);
// Whether a point of sector k lies inside an outline that reaches `a` px
// from the centre on axis k and `b` px on the next (every outline through
// the vertices is a star around the centre, one triangle a sector).
bool radar_sector_holds(const RadarGeometry& g, size_t k, double a, double b, RadarPoint q);


// The skeleton: the empty text for fewer than 3 axes, no series or too many
// vertices (before any page id is taken); else one reserve, page head, SVG
// root, title, defs, frame, series, legend, close.
std::string radar_page(const RadarOptions& o, const RadarPageSpec& spec);

}  // namespace zq::plot
