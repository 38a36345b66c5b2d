#include "plot/statistical/radar/common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/radar/style.hpp"

namespace zq::plot {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kRings = 5;
// The page head and tail around the SVG (style sheet and script).
constexpr uint64_t kPageFrameBytes = 17669;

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

bool ring_labels_on_top(const RadarGeometry& g);

// A short constant piece copied into the writer's buffer (text() would
// hand the buffer to the page first).
MarkWriter& copy(MarkWriter& w, std::string_view s) {
  put_raw_text(w, s);
  return w;
}

MarkWriter& font(MarkWriter& w, const FontRole& f) {
  w.end(put_font(w.begin(font_room(f)), f));
  return w;
}

// A ring value of the design's rings, through a small local text.
void write_ring_value(MarkWriter& w, double v) {
  std::string s;
  push_radar_ring_value(s, v);
  put_raw_text(w, s);
}

// A ring's value text beside the upward spoke, `rho` px from the centre:
// in the frame's colour; over the series (all of them on a fitted frame)
// darker and haloed, or in `ink`, chosen for the paint behind it.
void write_ring_label(MarkWriter& w, const RadarGeometry& g, double rho, const RadarFrameStyle& style, bool over,
                      std::optional<uint32_t> ink = std::nullopt) {
  w.lit("<text x=\"").fixed2(g.cx + style.ring_label_dx).lit("\" y=\"").fixed2(g.cy - rho - 2);
  font(w.lit("\""), kRadarRingValueFont).lit(" fill=\"");
  if (ink) w.lit("#").hex6(*ink).lit("\">");
  else if (over) copy(copy(w, style.ring_label_over_fill), style.ring_label_over_attrs).lit("\">");
  else copy(w, style.ring_label_fill).lit("\">");
}

void write_ring(MarkWriter& w, const RadarGeometry& g, double f, std::string_view tail) {
  const double rho = g.radius * f;
  w.lit("<polygon points=\"");
  write_point_list(w, g.axis_count, [&](size_t k) {
    return RadarPoint{rho * g.cos_a[k] + g.cx, g.cy - rho * g.sin_a[k]};
  });
  copy(w, tail);
}

// The design's frame writes each ring's value text after the ring; a
// fitted one writes them all over the series (many axes put vertex dots
// beside the upward spoke).
bool ring_labels_on_top(const RadarGeometry& g) { return !g.axis.kept || !g.names.kept; }

// Which ring value texts a pass writes: the design's under the series
// (those no series covers), or those written over them.
enum class RingLabels { Under, Over };

// The ink of design ring i's value text (1 .. kRings) where a series paints
// behind it; nothing where it stands on the page.
using CoveredRings = std::array<std::optional<uint32_t>, kRings + 1>;

void write_rings(MarkWriter& w, const RadarGeometry& g, const RadarFrameStyle& style, bool rings, RingLabels labels,
                 const CoveredRings& covered = {}) {
  const ValueAxis& a = g.axis;
  const bool over = labels == RingLabels::Over;
  if (a.kept) {
    for (int i = 1; i <= kRings; ++i) {
      const double f = static_cast<double>(i) / kRings;
      if (rings) write_ring(w, g, f, style.ring_tail);
      if (ring_labels_on_top(g) ? !over : covered[i].has_value() != over) continue;
      write_ring_label(w, g, g.radius * f, style, over, covered[i]);
      write_ring_value(w, f * g.max_value);
      w.lit("</text>");
    }
    return;
  }
  // The centre stands for the axis minimum: said where it is not 0.
  if (over && a.min != 0.0) {
    write_ring_label(w, g, 0.0, style, true);
    a.write_label(w.out(), a.min);
    w.lit("</text>");
  }
  for (const AxisTick& t : a.ticks) {
    if (!(t.fraction > 0)) continue;
    if (rings) write_ring(w, g, t.fraction, t.value == 0.0 ? style.zero_ring_tail : style.ring_tail);
    if (!over) continue;
    write_ring_label(w, g, g.radius * t.fraction, style, true);
    a.write_label(w.out(), t.value);
    w.lit("</text>");
  }
}

// The design's ring value texts that stand where the series paint, each
// with its ink: the frame's colour while it reads at 3:1 on the paint behind
// it (the page under the series' fills), else the dark or light ink that
// reads better. A text is covered when a point along its middle (its start
// or its end) is; the ink must read on the paint at each such point.
CoveredRings covered_ring_labels(const RadarGeometry& g, const RadarFrameStyle& style,
                                 const RadarPageSpec::PaintAt& paint_at) {
  CoveredRings covered{};
  if (!g.axis.kept || ring_labels_on_top(g)) return covered;
  const uint32_t page = page_background();
  constexpr uint32_t kDark = 0x374151, kLight = 0xf1f5f9;
  const uint32_t frame_ink = css_colour(style.ring_label_fill).value_or(0x9ca3af);
  // Luminances, each found once: the inks', then each paint's.
  const std::array<uint32_t, 3> inks = {frame_ink, kDark, kLight};
  const std::array<double, 3> ink_light = {relative_luminance(frame_ink), relative_luminance(kDark),
                                           relative_luminance(kLight)};
  std::string text;
  for (int i = 1; i <= kRings; ++i) {
    const double f = static_cast<double>(i) / kRings;
    text.clear();
    push_radar_ring_value(text, f * g.max_value);
    const double left = g.cx + style.ring_label_dx, width = text_width_estimate(text, 9);
    const double y = g.cy - g.radius * f - 2 - 3;  // halfway up the digits
    std::array<double, 2> behind{};
    size_t n = 0;
    for (const double x : {left + 1, left + width - 1})
      if (const std::optional<uint32_t> paint = paint_at(g, {x, y}, page)) behind[n++] = relative_luminance(*paint);
    if (n == 0) continue;
    // The least contrast of ink k over the paints behind the text.
    auto weakest = [&](size_t k) {
      double least = std::numeric_limits<double>::infinity();
      for (size_t j = 0; j < n; ++j) {
        const double a = std::max(ink_light[k], behind[j]), b = std::min(ink_light[k], behind[j]);
        least = std::min(least, (a + 0.05) / (b + 0.05));
      }
      return least;
    };
    covered[i] = inks[weakest(0) >= kMarkTextContrast ? 0 : weakest(1) >= weakest(2) ? 1 : 2];
  }
  return covered;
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
  const std::string_view shown = g.names.kept ? name : std::string_view(g.names.shown[k]);
  if (shown.empty() && !name.empty()) {
    // A name left out: the spoke still tells it.
    std::string_view tail = style.spoke_tail;
    tail.remove_suffix(2);  // "/>"
    copy(w, tail).lit("><title>").xml(name).lit("</title></line>");
    return;
  }
  copy(w, style.spoke_tail);
  const double l = g.radius + 24;
  w.lit("<text x=\"").fixed2(g.cx + l * c).lit("\" y=\"").fixed2(g.cy - l * s + dy_of(s));
  font(copy(w.lit("\" text-anchor=\""), anchor_of(c)).lit("\""), kRadarAxisNameFont).lit(" fill=\"");
  // The names stand on the page: the plain frame's take the legend's form
  // that reads on it; the deluxe frame draws its own panel.
  if (&style == &kRadarFrame) w.lit("#").hex6(page_ink(style_record().legend.ink)).lit("\">");
  else copy(w, style.axis_label_fill).lit("\">");
  write_shown_text(w, shown);
  if (shown.size() != name.size()) w.lit("<title>").xml(name).lit("</title>");
  w.lit("</text>");
}

// The box a name takes at its place round rings of radius r (the text's
// width by the shared estimate, bold).
struct NameBox {
  double left, top, right, bottom;
  bool overlaps(const NameBox& o) const {
    return std::min(right, o.right) - std::max(left, o.left) > 1 && std::min(bottom, o.bottom) - std::max(top, o.top) > 1;
  }
};

constexpr double kNameSize = 11;
// Bold glyphs run up to this much wider than the estimate's regular ones
// (digits and lower case of the common sans-serif faces).
constexpr double kBoldWidth = 1.2;

double name_width(std::string_view name) { return text_width_estimate(name, kNameSize * kBoldWidth); }

NameBox name_box(const RadarGeometry& g, double r, size_t k, double width) {
  const double c = g.cos_a[k], s = g.sin_a[k];
  const double l = r + 24;
  const double x = g.cx + l * c, y = g.cy - l * s + dy_of(s);
  const std::string_view anchor = anchor_of(c);
  const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
  return {left, y - 0.8 * kNameSize, left + width, y + 0.25 * kNameSize};
}

// The widest a name at axis k may be before it leaves [0, right].
double name_room(const RadarGeometry& g, double r, size_t k, double right) {
  const double c = g.cos_a[k];
  const double x = g.cx + (r + 24) * c;
  const std::string_view anchor = anchor_of(c);
  const double room = anchor == "middle" ? 2 * std::min(x, right - x) : anchor == "end" ? x : right - x;
  return std::max(room - 4, 0.0);
}

// Axis counts whose names are measured on the stack.
constexpr size_t kFewAxes = 48;

// Whether the design's names stand apart and inside the picture (left of
// the legend when there is one).
bool names_fit(const RadarGeometry& g, std::span<const double> widths, double right, double bottom) {
  const size_t n = g.axis_count;
  std::array<NameBox, kFewAxes> few;
  std::vector<NameBox> many(n > kFewAxes ? n : 0);
  const std::span<NameBox> boxes = n > kFewAxes ? std::span<NameBox>(many) : std::span<NameBox>(few.data(), n);
  for (size_t k = 0; k < n; ++k) {
    const NameBox b = name_box(g, g.radius, k, widths[k]);
    if (b.left < 0 || b.right > right || b.top < 0 || b.bottom > bottom) return false;
    boxes[k] = b;
  }
  for (size_t k = 0; k < n; ++k)
    for (size_t d = 1; d <= 2 && d < n; ++d)
      if (boxes[k].overlaps(boxes[(k + d) % n])) return false;
  return true;
}

void fit_names(RadarGeometry& g, std::span<const std::string> axes, int32_t width, int32_t height) {
  const size_t n = g.axis_count;
  const double right = g.series_count >= 2 ? static_cast<double>(int64_t{width} - g.legend_width + 6) : width;
  std::array<double, kFewAxes> few;
  std::vector<double> many(n > kFewAxes ? n : 0);
  const std::span<double> widths = n > kFewAxes ? std::span<double>(many) : std::span<double>(few.data(), n);
  double widest = 0;
  for (size_t k = 0; k < n; ++k) widest = std::max(widest, widths[k] = name_width(axes[k]));
  if (names_fit(g, widths, right, height)) return;
  g.names.kept = false;
  // Room beside the rings for the widest name, up to a fifth of the
  // picture; the radius gives way for it, down to under half its size.
  const double room = std::min(widest, std::max(60.0, 0.2 * right));
  const double fitted = std::min(g.cx, right - g.cx) - 26 - room;
  g.radius = std::max(std::min(g.radius, std::floor(fitted)), std::min(g.radius, std::max(20.0, std::floor(0.45 * g.radius))));
  // Each name shortened to its room; a name that would cover one already
  // placed (its neighbours, or the first ones when the circle closes) is
  // left out.
  g.names.shown.assign(n, std::string());
  std::vector<NameBox> placed;
  constexpr size_t kWindow = 8;
  for (size_t k = 0; k < n; ++k) {
    const double limit = std::min(room, name_room(g, g.radius, k, right));
    const bool whole = widths[k] <= limit;
    std::string text = whole ? axes[k] : shorten_to_width(axes[k], limit, kNameSize * kBoldWidth);
    const NameBox b = name_box(g, g.radius, k, whole ? widths[k] : name_width(text));
    bool clear = b.top >= 0 && b.bottom <= height;
    for (size_t i = placed.size() > kWindow ? placed.size() - kWindow : 0; clear && i < placed.size(); ++i)
      clear = !b.overlaps(placed[i]);
    for (size_t i = 0; clear && i < std::min(kWindow, placed.size()); ++i) clear = !b.overlaps(placed[i]);
    if (!clear) continue;
    g.names.shown[k] = std::move(text);
    placed.push_back(b);
  }
}

}  // namespace

const RadarFrameStyle kRadarFrame = {
    "\" fill=\"none\" stroke=\"#e2e8f0\" stroke-width=\"0.9\" class=\"zq-gl\"/>", 4, "#9ca3af",
    "\" stroke=\"#cbd5e1\" stroke-width=\"0.8\" class=\"zq-ax-y\"/>", "#374151",
    "\" fill=\"none\" stroke=\"#94a3b8\" stroke-width=\"1.2\" class=\"zq-zl\"/>", "#374151",
    "\" stroke=\"#fff\" stroke-width=\"2.5\" stroke-opacity=\"0.9\" paint-order=\"stroke"};
const RadarFrameStyle kRadarDeluxeFrame = {"\" fill=\"none\" stroke=\"#94a3b8\" stroke-width=\"0.6\"/>", 5,
                                           "#334155", "\" stroke=\"#1e3a5f\" stroke-width=\"1\"/>", "#94a3b8",
                                           "\" fill=\"none\" stroke=\"#cbd5e1\" stroke-width=\"1.2\"/>", "#334155", ""};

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
  // The largest value (an infinity too) for the design's rings; the finite
  // range with 0 for the radial axis (read again only when an infinity came
  // in). NaN takes part in neither.
  double lo = 0, hi = 0;
  for (const RadarSeries& s : o.series)
    for (double v : s.values) {
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
  g.max_value = hi < 1 ? 1 : hi;
  g.data = {lo, hi};
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    g.data = {};
    g.data.include(0.0);
    for (const RadarSeries& s : o.series)
      for (double v : s.values) g.data.include(v);
  }
  g.cos_a.resize(g.axis_count);
  g.sin_a.resize(g.axis_count);
  for (size_t k = 0; k < g.axis_count; ++k) {
    const double a = radar_axis_angle(k, g.axis_count);
    g.cos_a[k] = std::cos(a);
    g.sin_a[k] = std::sin(a);
  }
  return g;
}

bool radar_design_rings_hold(DataRange data, double max_value) {
  // Steps of 0.2 or more below 9999: each ring text (whole, or two
  // decimals) reads back within 0.005 of its value, has at most four digits
  // before its point and differs from the next. The rings cover the data
  // from 0, which fill a tenth of them at least.
  return data.lo >= 0 && data.hi <= max_value && data.hi >= 0.1 * max_value && max_value >= 1 &&
         max_value < 9999;
}

void radar_fit_frame(RadarGeometry& g, const RadarOptions& o) {
  ValueAxisRequest q;
  q.data = g.data;
  q.baseline = true;
  // The design's rings write whole values in full: from 1e4 on they would
  // be long plain numbers, so the general axis (k, M, B) takes over.
  if (g.data.lo >= 0 && g.max_value < 1e4) q.proposal = {0.0, g.max_value, kRings, push_radar_ring_value};
  q.target_count = kRings;
  // Only whether the design's rings stand is read from a kept axis.
  if (radar_design_rings_hold(g.data, g.max_value)) g.axis.kept = true;
  else g.axis = value_axis(q);
  fit_names(g, o.axes, o.width, o.height);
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

namespace {

// The rings with the value texts no series covers (and the centre's value
// when it is not 0), then spoke and name of every axis.
void draw_spokes(MarkWriter& w, const RadarGeometry& g, std::span<const std::string> axes,
                 const RadarFrameStyle& style, const CoveredRings& covered) {
  write_rings(w, g, style, true, RingLabels::Under, covered);
  for (size_t k = 0; k < g.axis_count; ++k) write_axis(w, g, k, axes[k], style);
}

}  // namespace

size_t radar_sector_of(const RadarGeometry& g, RadarPoint q) {
  // The ring texts stand just right of the upward spoke, in the first
  // sector: clockwise of axis 0 and not yet of axis 1 (sectors span less
  // than half a turn), told by two cross products.
  const double qx = q.x - g.cx, qy = g.cy - q.y;
  if (g.axis_count >= 3 && qx * g.sin_a[0] - qy * g.cos_a[0] > 0 && g.cos_a[1] * qy - g.sin_a[1] * qx > 0) return 0;
  const double n = static_cast<double>(g.axis_count);
  // Axes run clockwise from the top: axis k stands k turns / n after it.
  const double turned = (kHalfPi - std::atan2(g.cy - q.y, q.x - g.cx)) / kTwoPi;
  const double k = std::floor((turned - std::floor(turned)) * n);
  return std::min(static_cast<size_t>(std::max(k, 0.0)), g.axis_count - 1);
}

bool radar_sector_holds(const RadarGeometry& g, size_t k, double a, double b, RadarPoint q) {
  const size_t next = (k + 1) % g.axis_count;
  const double ax = a * g.cos_a[k], ay = a * g.sin_a[k];
  const double bx = b * g.cos_a[next], by = b * g.sin_a[next];
  const double qx = q.x - g.cx, qy = g.cy - q.y;
  // Inside the sector's triangle: on the centre's side of the edge A-B (an
  // edge through the centre leaves no triangle).
  const double edge_q = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
  const double edge_c = (bx - ax) * -ay - (by - ay) * -ax;
  return edge_c != 0 && (edge_q > 0) == (edge_c > 0);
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
  std::vector<std::string_view> names;
  names.reserve(o.series.size());
  for (const RadarSeries& s : o.series) names.push_back(s.name);
  const size_t cut = distinct_name_cut(names, 16, static_cast<double>(int64_t{o.width} - x));
  const LegendLayout at = legend_layout({.count = names.size(),
                                         .x = x,
                                         .y = sat_sum(y0),
                                         .row_pitch = 24,
                                         .entry_width = legend_entry_width(names, cut, 10),
                                         .right = o.width,
                                         .bottom = o.height});
  const std::vector<std::string> shown =
      legend_names_apart(names, cut, static_cast<double>(int64_t{o.width} - x - 16));
  for (size_t i = 0; i < at.shown; ++i)
    svg_write_legend_entry(svg, sat_sum(static_cast<int64_t>(i)), names[i], shown[i], radar_colour(o, i, fallback),
                           at.x(i), at.y(i));
  svg_write_legend_more(svg, at, names);
}

double radar_clamped_opacity(uint8_t alpha, double gain, double lo, double hi) {
  return std::clamp(static_cast<double>(alpha) / 255 * gain, lo, hi);
}

namespace {

// The bounding box of a series' polygon, where its radial gradient is laid.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What the outline styles' fills paint at a point: each series' polygon
// holding it, in list order, at the fill's opacity there.
RadarPageSpec::PaintAt outline_fills(const RadarOptions& o, const RadarPageSpec& spec) {
  if (!(spec.fill_middle > 0) && !(spec.fill_edge > 0))
    return [](const RadarGeometry&, RadarPoint, uint32_t) { return std::optional<uint32_t>(); };
  const double middle = spec.fill_middle, edge = spec.fill_edge;
  const std::span<const uint32_t> palette = spec.legend_palette;
  auto boxes = std::make_shared<std::vector<Box>>();
  return [&o, middle, edge, palette, boxes](const RadarGeometry& g, RadarPoint q, uint32_t behind) {
    const bool radial = middle != edge;
    if (radial && boxes->empty()) {
      // Once, the first time a gradient's opacity is asked for.
      std::vector<RadarPoint> points;
      for (const RadarSeries& s : o.series) {
        radar_vertex_points(points, s.values, g, 0, g.axis_count);
        Box b{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const RadarPoint& p : points)
          b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        boxes->push_back(b);
      }
    }
    const size_t k = radar_sector_of(g, q), next = (k + 1) % g.axis_count;
    std::optional<uint32_t> paint;
    for (size_t i = 0; i < o.series.size(); ++i) {
      const RadarSeries& s = o.series[i];
      auto reach = [&](size_t a) { return radar_reach(a < s.values.size() ? s.values[a] : 0.0, g); };
      if (!radar_sector_holds(g, k, reach(k), reach(next), q)) continue;
      double opacity = middle;
      if (radial) {
        // The gradient's circle spans the box: its share of the way out.
        const Box& b = (*boxes)[i];
        const double rx = std::max((b.x1 - b.x0) / 2, 1e-9), ry = std::max((b.y1 - b.y0) / 2, 1e-9);
        const double t = std::min(1.0, std::hypot((q.x - (b.x0 + rx)) / rx, (q.y - (b.y0 + ry)) / ry));
        opacity = middle + (edge - middle) * t;
      }
      paint = mix_colours(paint.value_or(behind), radar_colour(o, i, palette), opacity);
    }
    return paint;
  };
}

}  // namespace

std::string radar_page(const RadarOptions& o, const RadarPageSpec& spec) {
  const uint64_t vertices = radar_vertex_count(o);
  if (o.axes.size() < 3 || o.series.empty() || vertices > kRadarMaxVertices) return {};
  RadarGeometry g = radar_standard_layout(o);
  if (spec.adjust) spec.adjust(g);
  radar_fit_frame(g, o);
  const std::string hover =
      html::hover_items_to_json(o.hover_items);
  ChartCanvas c;
  canvas_begin(c, o.title,
               capped_reserve(vertices, spec.bytes_per_vertex,
                              spec.fixed_bytes + kPageFrameBytes + o.title.size() + hover.size()));
  svg_open(c.out, o.width, o.height);
  svg_write_title(c.out, o.title, sat_i32(g.cx), g.title_height > 0 ? 24 : 0, o.width);
  {
    MarkWriter w(c.out);
    if (spec.defs) spec.defs(w, g);
    // The value texts a series would paint over are written over it.
    const CoveredRings covered =
        covered_ring_labels(g, *spec.frame, spec.paint_at ? spec.paint_at : outline_fills(o, spec));
    draw_spokes(w, g, o.axes, *spec.frame, covered);
    if (spec.series) spec.series(w, g);
    write_rings(w, g, *spec.frame, false, RingLabels::Over, covered);
  }
  radar_draw_legend(c.out, o, g, spec.legend_palette);
  return canvas_finish(c, hover);
}

}  // namespace zq::plot
