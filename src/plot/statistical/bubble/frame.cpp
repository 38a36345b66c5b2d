/*
 * Provides the frame the bubble renderers share: data ranges, axes, canvas and the writers for one
 * mark's attributes. A renderer calls bubble_frame_of, then bubble_frame_begin, writes its marks
 * in e.order and ends with bubble_frame_finish. cx and cy read the axes and plot area that
 * bubble_frame_begin sets, so they give no usable position before it, while radius needs only the
 * extents. A mark is written as start, geometry and paint, in that order, because each piece
 * continues the tag left open by the one before.
 */
#include "plot/statistical/bubble/frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::optional<BubbleExtents> bubble_extents(const BubbleOptions& o) {
  // Surplus entries of the longer lists are ignored, and one empty list means no chart.
  const size_t n = std::min({o.x_values.size(), o.y_values.size(), o.sizes.size()});
  if (n == 0) return std::nullopt;
  BubbleExtents e;
  Bounds bx, by, bs;
  std::vector<double> magnitudes(n);
  for (size_t i = 0; i < n; ++i) {
    bx.add(o.x_values[i]);
    by.add(o.y_values[i]);
    e.x_data.include(o.x_values[i]);
    e.y_data.include(o.y_values[i]);
    // Sizes count by magnitude, so -40 is ranked and scaled like 40.
    magnitudes[i] = std::fabs(o.sizes[i]);
    bs.add(magnitudes[i]);
  }
  const bool ascending = o.sort_order == "asc" || o.sort_order == "ascending";
  // By default the largest bubbles come first and the smaller ones are drawn over them; a word
  // other than the two ascending ones also means descending.
  e.order = sort_order_permutation(n, magnitudes, {}, ascending ? "asc" : "desc");
  // Values from 1 to 7 give a pad of 0.48 and so limits of 0.52 and 7.48. The floor of 1e-9 keeps
  // the pad above zero when all values are equal.
  const double pad_x = bx.span_at_least(1e-9) * 0.08, pad_y = by.span_at_least(1e-9) * 0.08;
  e.x_lo = bx.lo - pad_x;
  e.x_hi = bx.hi + pad_x;
  e.y_lo = by.lo - pad_y;
  e.y_hi = by.hi + pad_y;
  e.x_span = e.x_hi - e.x_lo;
  e.y_span = e.y_hi - e.y_lo;
  e.size_min = bs.lo;
  e.size_max = bs.hi;
  return e;
}

namespace {

// extent * (v - min) / span, in that order where nothing overflows.
double along(const ValueAxis& a, double extent, double v) {
  // A difference or span that overflows is not finite and goes through the axis' own fraction
  // instead.
  const double d = v - a.min;
  return std::isfinite(d) && std::isfinite(a.span) ? extent * d / a.span : extent * a.fraction(v);
}

}  // namespace

int32_t BubbleFrame::cx(double x) const {
  return sat_sum(int64_t{canvas.plot_left} + sat_i32(along(axes.x, canvas.plot_width, x)));
}

int32_t BubbleFrame::cy(double y) const {
  const int64_t bottom = int64_t{canvas.plot_top} + canvas.plot_height;
  // Page y grows downwards, so the height above the axis is taken off the bottom edge.
  return sat_sum(bottom - sat_i32(along(axes.y, canvas.plot_height, y)));
}

double BubbleFrame::radius(const BubbleOptions& o, double size) const {
  // The floor avoids a division by zero when all sizes are equal; every bubble then gets
  // min_radius. With magnitudes from 15 to 55 and radii from 4 to 24, a size of 35 gives 4 + 0.5 *
  // 20 = 14.
  const double range = at_least(e.size_max - e.size_min, 1e-9);
  return o.min_radius + (std::fabs(size) - e.size_min) / range * (o.max_radius - o.min_radius);
}

std::optional<BubbleFrame> bubble_frame_of(const BubbleOptions& o) {
  std::optional<BubbleExtents> e = bubble_extents(o);
  if (!e) return std::nullopt;
  BubbleFrame f;
  f.e = std::move(*e);
  return f;
}

void bubble_frame_begin(BubbleFrame& f, const BubbleOptions& o, int32_t right, std::string_view defs) {
  f.axes = point_axes({f.e.x_data, f.e.x_lo, f.e.x_hi, 0.08, 6}, {f.e.y_data, f.e.y_lo, f.e.y_hi, 0.08, 5},
                      kBubbleLeft, right, o.width);
  // A margin draws the whole plot that much inside its area; a legend, key
  // or colour bar keeps its place beside it.
  const int32_t inset = plot_inset(o.view_margin, f.axes.plot_width, int64_t{o.height} - 90);
  f.axes.left = sat_sum(int64_t{f.axes.left} + inset);
  f.axes.plot_width = sat_sum(int64_t{f.axes.plot_width} - 2 * int64_t{inset});
  ChartCanvas& c = f.canvas;
  c.width = o.width;
  c.height = o.height;
  c.plot_left = f.axes.left;
  c.plot_top = sat_sum(int64_t{kBubbleTop} + inset);
  c.plot_width = f.axes.plot_width;
  // The inset comes off both ends, hence twice: a height of 500 with an inset of 10 leaves 390.
  c.plot_height = sat_sum(int64_t{o.height} - 90 - 2 * int64_t{inset});
  // The page head and script alone take about 18.7 kB, the axes 1.5 kB.
  canvas_begin(c, o.title, capped_reserve(f.count(), 320, 21504));
  svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  const int32_t mid = sat_sum(int64_t{c.plot_left} + c.plot_width / 2);
  svg_write_title(c.out, o.title, mid, 26, c.width);
  c.out.append(defs);
  write_point_axes_ticks(c, f.axes, o.gridlines);
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, o.x_label, mid, sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, c.plot_top, c.plot_height);
}

std::string bubble_frame_finish(BubbleFrame& f, const BubbleOptions& o) {
  return canvas_finish(f.canvas, html::hover_items_to_json(
                                     o.hover_items));
}

// Writes the tag and its data attributes but leaves the element open for the caller to continue. A
// negative series omits data-series.
void write_bubble_start(MarkWriter& w, const BubbleFrame& f, const BubbleOptions& o, size_t i, int32_t series,
                        const BubbleExtraAttr* extra, std::string_view tag) {
  char* p = put_text(w.begin(200 + tag.size()), tag);
  p = put_lit(p, " data-idx=\"");
  p = put_u64(p, i);
  if (series >= 0) {
    p = put_lit(p, "\" data-series=\"");
    p = put_int(p, series);
  }
  p = put_lit(p, "\" data-y=\"");
  if (!f.axes.y.kept) {
    // push_point_value appends to the string itself, so the room taken so far is closed first and
    // p is renewed afterwards; the old pointer must not be used again.
    w.end(p);
    push_point_value(w.out(), f.axes.y, o.y_values[i]);
    p = w.begin(100);
  } else {
    p = put_kept_data_value(p, o.y_values[i]);
  }
  if (extra) {
    *p++ = '"';
    // name_eq has to bring its own leading space, equals sign and opening quote, since only
    // closing quotes are added around it here.
    p = put_text(p, extra->name_eq);
    if (extra->fixed2) {
      p = put_kept_data_value(p, extra->value);
    } else {
      w.end(p);
      push_data_value(w.out(), extra->value);
      p = w.begin(100);
    }
  }
  *p++ = '"';
  w.end(p);
  // Labels may be fewer than the bubbles; a bubble past their end gets no data-lbl.
  if (i < o.labels.size()) w.lit(" data-lbl=\"").xml(o.labels[i]).lit("\"");
}

// The caller must have reserved the room. put_circle_centre has to leave the radius attribute
// open, as the number follows directly and the quote here closes it.
char* put_bubble_geometry(char* p, int32_t cx, int32_t cy, double r) {
  p = put_circle_centre(p, cx, cy);
  p = put_fixed2(p, r);
  *p++ = '"';
  return p;
}

void write_bubble_geometry(MarkWriter& w, const BubbleFrame& f, const BubbleOptions& o, size_t i) {
  w.end(put_bubble_geometry(w.begin(100), f.cx(o.x_values[i]), f.cy(o.y_values[i]), f.radius(o, o.sizes[i])));
}

void write_bubble_paint(MarkWriter& w, uint32_t colour, std::string_view opacity, std::string_view width,
                        std::string_view tail) {
  // The fixed pieces and the two colours take 64 of the 120 bytes; the texts of variable length
  // are added in full.
  char* p = put_lit(w.begin(120 + opacity.size() + width.size() + tail.size()), " fill=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" fill-opacity=\"");
  p = put_text(p, opacity);
  p = put_lit(p, "\" stroke=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" stroke-width=\"");
  p = put_text(p, width);
  *p++ = '"';
  w.end(put_text(p, tail));
}

// Lets a renderer format a stroke width once and reuse the text for every bubble.
std::string fixed2_text(double v) {
  std::string s;
  push_fixed2(s, v);
  return s;
}

void write_bubble_legend(std::string& out, const BubbleOptions& o, std::span<const std::string_view> names) {
  // At a width of 900 the column is placed at x = 770.
  svg_write_legend_column(out, names, o.palette, sat_sum(int64_t{o.width} - 130), 42, 20, 20, o.width, o.height);
}

}  // namespace zq::plot
