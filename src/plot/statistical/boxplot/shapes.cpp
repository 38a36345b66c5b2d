/*
 * Writes the SVG marks of a single box: whiskers, body, median line and outlier dots, appended to
 * the canvas text. Positions are worked out as (along, across) pairs, along the value axis and
 * across the slot; BoxScale turns a value into the first, and Orientation turns the pair into x
 * and y, so one routine draws upright and lying boxes. The overloads taking axis limits build the
 * upright scale and forward to it. Outliers are a separate call, made after the box where they
 * should lie on top.
 */
#include "plot/statistical/boxplot/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"

namespace zq::plot {

namespace {

// A 64-bit count has at most 20 digits, so 24 bytes hold it.
void count_text(MarkWriter& w, uint64_t v) { w.end(put_u64(w.begin(24), v)); }

// Leaves the last quartile attribute open, so whatever the caller writes next must start with the
// closing quote.
void body_head(MarkWriter& w, const char* element_open, uint64_t index, std::string_view label, const BoxStats& s,
               bool design_axis) {
  w.text(element_open).lit(" data-idx=\"");
  count_text(w, index);
  w.lit("\" data-lbl=\"").xml(label);
  box_put_quartiles(w, s, design_axis);
}

// The paint after the body's last attribute, closed.
void paint(MarkWriter& w, uint32_t colour, double fill_opacity, bool rounded, double stroke_width) {
  // Starts with a space and therefore needs the previous attribute closed. From there each piece
  // closes the quote left open before it, which is why the optional rx leaves its own open.
  w.lit(" fill=\"#").hex6(colour).lit("\" fill-opacity=\"").fixed2(fill_opacity);
  if (rounded) w.lit("\" rx=\"3");
  w.lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").fixed2(stroke_width).lit("\"/>");
}

void point(MarkWriter& w, Orientation o, int32_t along, int32_t across) {
  w.i32(o.x(along, across)).lit(",").i32(o.y(along, across));
}

}  // namespace

// The four coordinates take at most 11 characters each, 44 in all, which leaves ample room in the
// 160 bytes for the fixed text.
void boxplot_write_whisker_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  w.end(put_lit(put_line_open(w.begin(160), x1, y1, x2, y2), "\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"));
}

// `rest` must begin with the quote that closes the stroke colour and must end the element. Its
// length is not bounded here, so it is written after the 160-byte piece is finished.
void boxplot_write_colour_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                               std::string_view rest) {
  char* p = put_lit(put_line_open(w.begin(160), x1, y1, x2, y2), "\" stroke=\"#");
  w.end(put_hex6(p, colour));
  put_raw_text(w, rest);
}

// `high` must differ from `low`, as their difference is the divisor. On an axis from 0 to 10 with
// an extent of 400, the value 2.5 gives f = 0.25 and lies 100 pixels from the origin.
int32_t BoxScale::at(double v) const {
  const double span = high - low;
  // In halves where the span overflows (values near +-1.8e308).
  const double f = std::isfinite(span) ? (v - low) / span : scaled_fraction(v, low, high);
  return o.along_at(origin, sat_i32(f * extent));
}

// The origin is the bottom edge of the plot, where axis_min lies.
BoxScale box_upright_scale(const ChartCanvas& c, double axis_min, double axis_max) {
  return {kUpright, axis_min, axis_max, sat_sum(int64_t{c.plot_top} + c.plot_height), c.plot_height};
}

// Later elements cover earlier ones, so the order is whiskers, body, median. Callers skip
// categories without a finite value before coming here.
void boxplot_write_box(ChartCanvas& c, const BoxScale& scale, int32_t centre, int32_t half, const BoxStats& s,
                       uint32_t colour, double fill_opacity, double stroke_width, bool notch, std::string_view label,
                       uint64_t index, bool design_axis, BoxCard card) {
  const Orientation o = scale.o;
  auto at = [&](double v) { return scale.at(v); };
  const int32_t aq1 = at(s.q1), aq3 = at(s.q3), amed = at(s.median);
  // Page order: upright, the high whisker stands nearer the page's top.
  const int32_t near = at(o.horizontal ? s.whisker_low : s.whisker_high);
  const int32_t far = at(o.horizontal ? s.whisker_high : s.whisker_low);
  // Upright, Q3 has the smaller coordinate; lying, Q1 has it. Sorting the two lets the rest ignore
  // the direction.
  const int32_t body_near = std::min(aq1, aq3), body_far = std::max(aq1, aq3);
  // With equal quartiles the rectangle would vanish, so it keeps 2 pixels: both edges at 200 give
  // a length of 2 instead of 0.
  const int32_t length = std::max(sat_sum(int64_t{body_far} - body_near), 2);
  // The caps are half as wide as the body: half = 28 gives cap = 14, so 28 pixels against 56.
  const int32_t side0 = sat_sum(int64_t{centre} - half), side1 = sat_sum(int64_t{centre} + half), cap = half / 2;
  const int32_t cap0 = sat_sum(int64_t{centre} - cap), cap1 = sat_sum(int64_t{centre} + cap);
  MarkWriter w(c.out);
  auto whisker = [&](int32_t along1, int32_t across1, int32_t along2, int32_t across2) {
    boxplot_write_whisker_line(w, o.x(along1, across1), o.y(along1, across1), o.x(along2, across2),
                               o.y(along2, across2));
  };
  // The stems stop at the body's edges, otherwise they would show through a translucent fill.
  whisker(near, centre, body_near, centre);
  whisker(body_far, centre, far, centre);
  whisker(near, cap0, near, cap1);
  whisker(far, cap0, far, cap1);
  if (notch && s.count > 1) {
    // The notch reaches 1.57 * IQR / sqrt(n) to each side of the median: quartiles 2 and 6 with 16
    // values give 1.57, so a median of 4 is notched from 2.43 to 5.57.
    const double h = 1.57 * (s.q3 - s.q1) / std::sqrt(static_cast<double>(s.count));
    double notch_hi = s.median + h, notch_lo = s.median - h;
    if (!std::isfinite(notch_hi) || !std::isfinite(notch_lo)) {
      // A notch past the largest double (quartiles near +-1.8e308) ends at the box.
      notch_hi = s.q3;
      notch_lo = s.q1;
    }
    const int32_t an1 = at(notch_hi), an2 = at(notch_lo);
    // The waist keeps 55 % of the half width, at least 2 pixels: half = 20 leaves 11 on each side
    // of the centre.
    const int32_t inset = sat_i32(std::max(half * 0.55, 2.0));
    const int32_t in1 = sat_sum(int64_t{centre} + inset), in0 = sat_sum(int64_t{centre} - inset);
    body_head(w, "<polygon", index, label, s, design_axis);
    w.lit("\" data-kv-N=\"");
    count_text(w, s.count);
    w.lit("\" points=\"");
    // (along, across) round the notched body.
    const int32_t pts[10][2] = {{body_near, side0}, {body_near, side1}, {an1, side1},     {amed, in1},
                                {an2, side1},       {body_far, side1},  {body_far, side0}, {an2, side0},
                                {amed, in0},        {an1, side0}};
    for (int k = 0; k < 10; ++k) {
      if (k) w.lit(" ");
      point(w, o, pts[k][0], pts[k][1]);
    }
    w.lit("\"");
    paint(w, colour, fill_opacity, false, stroke_width);
  } else {
    body_head(w, "<rect", index, label, s, design_axis);
    // Min and Max on the card are the whisker ends; values beyond them are counted under Outliers.
    if (card == BoxCard::Full) {
      box_put_kv(w, "Min", s.whisker_low, design_axis);
      box_put_kv(w, "Max", s.whisker_high, design_axis);
      box_put_kv(w, "Mean", s.mean, design_axis);
    }
    w.lit("\" data-kv-N=\"");
    count_text(w, s.count);
    if (card == BoxCard::Full) {
      w.lit("\" data-kv-Outliers=\"");
      count_text(w, s.outliers.size());
    }
    w.lit("\"");
    // The width is doubled in 64 bits and then saturated, so a huge `half` cannot overflow.
    w.end(put_rect_box(w.begin(96), o, body_near, side0, length, sat_sum(2 * int64_t{half})));
    paint(w, colour, fill_opacity, true, stroke_width);
  }
  boxplot_write_colour_line(w, o.x(amed, side0), o.y(amed, side0), o.x(amed, side1), o.y(amed, side1), colour,
                            "\" stroke-width=\"2.4\"/>");
}

void boxplot_write_shapes(ChartCanvas& c, int32_t cx, int32_t hw, const BoxStats& s, uint32_t colour,
                          double fill_opacity, double stroke_width, bool notch, std::string_view label,
                          uint64_t index, double axis_min, double axis_max, bool design_axis) {
  boxplot_write_box(c, box_upright_scale(c, axis_min, axis_max), cx, hw, s, colour, fill_opacity, stroke_width, notch,
                    label, index, design_axis, BoxCard::Full);
}

// `radius` is ready-made text, formatted once by the caller and reused for each dot. All dots sit
// on the centre line, so equal values coincide.
void boxplot_write_outliers(ChartCanvas& c, const BoxScale& scale, int32_t centre, const BoxStats& s,
                            uint32_t colour, std::string_view radius) {
  if (s.outliers.empty()) return;
  MarkWriter w(c.out);
  for (double v : s.outliers) {
    const int32_t along = scale.at(v);
    w.lit("<circle cx=\"").i32(scale.o.x(along, centre)).lit("\" cy=\"").i32(scale.o.y(along, centre));
    w.lit("\" r=\"");
    put_raw_text(w, radius);
    w.lit("\" fill=\"#").hex6(colour);
    w.lit("\" fill-opacity=\"0.75\" stroke=\"#fff\" stroke-width=\"0.8\"/>");
  }
}

void boxplot_write_outliers(ChartCanvas& c, int32_t cx, const BoxStats& s, uint32_t colour, double radius,
                            double axis_min, double axis_max) {
  std::string r;
  push_fixed2(r, radius);
  boxplot_write_outliers(c, box_upright_scale(c, axis_min, axis_max), cx, s, colour, r);
}

}  // namespace zq::plot
