#include "plot/statistical/radar/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kRings = 5;
// The page head and tail around the SVG (style sheet and script).
constexpr uint64_t kPageFrameBytes = 17669;

constexpr std::string_view kFont = "\" font-family=\"-apple-system,Arial,sans-serif\" font-size=\"";

char* put_point(char* p, RadarPoint q) {
  p = put_fixed2(p, q.x);
  *p++ = ',';
  return put_fixed2(p, q.y);
}

// The points of a closed run of vertices, one space apart.
template <class PointAt>
void write_point_list(MarkWriter& w, size_t n, PointAt point_at) {
  for (size_t k = 0; k < n; ++k) {
    char* p = w.begin(64);
    if (k) *p++ = ' ';
    w.end(put_point(p, point_at(k)));
  }
}

void write_ring(MarkWriter& w, const RadarGeometry& g, double f, const RadarFrameStyle& style) {
  const double rho = g.radius * f;
  w.lit("<polygon points=\"");
  write_point_list(w, g.axis_count, [&](size_t k) {
    return RadarPoint{rho * g.cos_a[k] + g.cx, g.cy - rho * g.sin_a[k]};
  });
  w.text(style.ring_tail);
  w.lit("<text x=\"").fixed2(g.cx + style.ring_label_dx).lit("\" y=\"").fixed2(g.cy - rho - 2);
  w.text(kFont).lit("9\" fill=\"").text(style.ring_label_fill).lit("\">");
  push_radar_ring_value(w.out(), f * g.max_value);
  w.lit("</text>");
}

std::string_view anchor_of(double c) {
  if (std::fabs(c) < 0.12) return "middle";
  return c > 0 ? "start" : "end";
}

double dy_of(double s) {
  if (s > 0.3) return -4;
  if (s < -0.3) return 12;
  return 4;
}

void write_axis(MarkWriter& w, const RadarGeometry& g, size_t k, std::string_view name,
                const RadarFrameStyle& style) {
  const double c = g.cos_a[k];
  const double s = g.sin_a[k];
  w.lit("<line x1=\"").fixed2(g.cx).lit("\" y1=\"").fixed2(g.cy);
  w.lit("\" x2=\"").fixed2(g.cx + g.radius * c).lit("\" y2=\"").fixed2(g.cy - g.radius * s);
  w.text(style.spoke_tail);
  const double l = g.radius + 24;
  w.lit("<text x=\"").fixed2(g.cx + l * c).lit("\" y=\"").fixed2(g.cy - l * s + dy_of(s));
  w.lit("\" text-anchor=\"").text(anchor_of(c)).text(kFont).lit("11\" font-weight=\"600\" fill=\"");
  w.text(style.axis_label_fill).lit("\">").xml(name).lit("</text>");
}

}  // namespace

const RadarFrameStyle kRadarFrame = {
    "\" fill=\"none\" stroke=\"#e2e8f0\" stroke-width=\"0.9\" class=\"zq-gl\"/>", 4, "#9ca3af",
    "\" stroke=\"#cbd5e1\" stroke-width=\"0.8\" class=\"zq-ax-y\"/>", "#374151"};
const RadarFrameStyle kRadarDeluxeFrame = {"\" fill=\"none\" stroke=\"#94a3b8\" stroke-width=\"0.6\"/>", 5,
                                           "#334155", "\" stroke=\"#1e3a5f\" stroke-width=\"1\"/>", "#94a3b8"};

uint64_t radar_vertex_count(const RadarOptions& o) {
  uint64_t n = 0;
  if (__builtin_mul_overflow(uint64_t{o.axes.size()}, uint64_t{o.series.size()}, &n)) return UINT64_MAX;
  return n;
}

double radar_axis_angle(size_t k, size_t n) {
  return static_cast<double>(k) * (-kTwoPi) / static_cast<double>(n) + kHalfPi;
}

RadarGeometry radar_standard_layout(const RadarOptions& o) {
  RadarGeometry g;
  g.series_count = o.series.size();
  g.axis_count = o.axes.size();
  g.legend_width = g.series_count >= 2 ? 140 : 20;
  g.title_height = o.title.empty() ? 0 : 34;
  // Sums in 64 bits: extreme canvas sizes cannot overflow.
  const int64_t half_w = (int64_t{o.width} - g.legend_width) / 2;
  const int64_t half_h = (int64_t{o.height} - g.title_height) / 2;
  g.cx = static_cast<double>(half_w);
  g.cy = static_cast<double>(half_h + g.title_height);
  g.radius = static_cast<double>(std::max<int64_t>(std::min(half_w - 64, half_h - 44), 20));
  double m = 0;
  for (const RadarSeries& s : o.series)
    for (double v : s.values)
      if (v > m) m = v;
  g.max_value = m < 1 ? 1 : m;
  g.cos_a.resize(g.axis_count);
  g.sin_a.resize(g.axis_count);
  for (size_t k = 0; k < g.axis_count; ++k) {
    const double a = radar_axis_angle(k, g.axis_count);
    g.cos_a[k] = std::cos(a);
    g.sin_a[k] = std::sin(a);
  }
  return g;
}

double radar_reach(double value, const RadarGeometry& g) {
  double t = value > 0 ? value : 0;
  t = t / g.max_value;
  if (!(t < 1)) t = 1;
  return t * g.radius;
}

void radar_vertex_points(std::vector<RadarPoint>& out, std::span<const double> values, const RadarGeometry& g,
                         size_t first, size_t end) {
  out.clear();
  for (size_t k = first; k < end; ++k) {
    const double t = radar_reach(k < values.size() ? values[k] : 0.0, g);
    out.push_back({g.cx + t * g.cos_a[k], g.cy - t * g.sin_a[k]});
  }
}

void push_radar_ring_value(std::string& out, double v) {
  if (v - std::trunc(v) == 0) push_fixed0(out, v);
  else push_fixed2(out, v);
}

void radar_draw_spokes(MarkWriter& w, const RadarGeometry& g, std::span<const std::string> axes,
                       const RadarFrameStyle& style) {
  for (int i = 1; i <= kRings; ++i) write_ring(w, g, static_cast<double>(i) / kRings, style);
  for (size_t k = 0; k < g.axis_count; ++k) write_axis(w, g, k, axes[k], style);
}

void radar_polygon_points(MarkWriter& w, std::span<const RadarPoint> points) {
  w.lit("<polygon points=\"");
  write_point_list(w, points.size(), [&](size_t k) { return points[k]; });
  w.lit("\"");
}

void radar_draw_vertex_dots(MarkWriter& w, std::span<const RadarPoint> points, uint32_t colour, double r) {
  char radius[24];
  const std::string_view r_text(radius, static_cast<size_t>(put_fixed2(radius, r) - radius));
  for (const RadarPoint& q : points) {
    char* p = put_radar_circle_start(w.begin(128), q);
    std::memcpy(p, r_text.data(), r_text.size());
    p += r_text.size();
    p = put_lit(p, "\" fill=\"#");
    p = put_hex6(p, colour);
    w.end(put_lit(p, "\"/>"));
  }
}

char* put_radar_circle_start(char* p, RadarPoint q) {
  p = put_lit(p, "<circle cx=\"");
  p = put_fixed2(p, q.x);
  p = put_lit(p, "\" cy=\"");
  p = put_fixed2(p, q.y);
  return put_lit(p, "\" r=\"");
}

void radar_group_start(MarkWriter& w, size_t k) {
  char* p = w.begin(64);
  p = put_lit(p, "<g data-series=\"");
  p = put_u64(p, k);
  w.end(put_lit(p, "\">"));
}

uint32_t radar_colour(const RadarOptions& o, size_t k, std::span<const uint32_t> fallback) {
  const std::span<const uint32_t> list = o.colors.empty() ? fallback : o.colors;
  return list[k % list.size()];
}

void radar_draw_legend(std::string& svg, const RadarOptions& o, const RadarGeometry& g,
                       std::span<const uint32_t> fallback) {
  if (o.series.size() < 2) return;
  const int32_t x = sat_sum(int64_t{o.width} - g.legend_width + 10);
  const int64_t y0 = std::max<int64_t>(int64_t{g.title_height} + 10,
                                       int64_t{o.height / 2} - 11 * static_cast<int64_t>(o.series.size()));
  for (size_t i = 0; i < o.series.size(); ++i)
    svg_write_legend_item(svg, sat_sum(static_cast<int64_t>(i)), o.series[i].name, radar_colour(o, i, fallback), x,
                          sat_sum(y0 + 24 * static_cast<int64_t>(i)), 16);
}

double radar_clamped_opacity(uint8_t alpha, double gain, double lo, double hi) {
  return std::clamp(static_cast<double>(alpha) / 255 * gain, lo, hi);
}

std::string radar_page(const RadarOptions& o, const RadarPageSpec& spec) {
  const uint64_t vertices = radar_vertex_count(o);
  if (o.axes.size() < 3 || o.series.empty() || vertices > kRadarMaxVertices) return {};
  RadarGeometry g = radar_standard_layout(o);
  if (spec.adjust) spec.adjust(g);
  const std::string hover =
      html::hover_items_to_json(o.hover_items);
  ChartCanvas c;
  canvas_begin(c, o.title,
               capped_reserve(vertices, spec.bytes_per_vertex,
                              spec.fixed_bytes + kPageFrameBytes + o.title.size() + hover.size()));
  svg_open(c.out, o.width, o.height);
  svg_write_title(c.out, o.title, sat_i32(g.cx), g.title_height > 0 ? 24 : 0);
  {
    MarkWriter w(c.out);
    if (spec.defs) spec.defs(w, g);
    radar_draw_spokes(w, g, o.axes, *spec.frame);
    if (spec.series) spec.series(w, g);
  }
  radar_draw_legend(c.out, o, g, spec.legend_palette);
  return canvas_finish(c, hover);
}

}  // namespace zq::plot
