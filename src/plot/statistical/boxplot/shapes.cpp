#include "plot/statistical/boxplot/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"

namespace zq::plot {

namespace {

void count_text(MarkWriter& w, uint64_t v) { w.end(put_u64(w.begin(24), v)); }

void body_head(MarkWriter& w, const char* element_open, uint64_t index, std::string_view label, const BoxStats& s,
               bool design_axis) {
  w.text(element_open).lit(" data-idx=\"");
  count_text(w, index);
  w.lit("\" data-lbl=\"").xml(label);
  box_put_quartiles(w, s, design_axis);
}

void paint(MarkWriter& w, uint32_t colour, double fill_opacity, bool rounded, double stroke_width) {
  w.lit("\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"").fixed2(fill_opacity);
  if (rounded) w.lit("\" rx=\"3");
  w.lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").fixed2(stroke_width).lit("\"/>");
}

void point(MarkWriter& w, int32_t x, int32_t y) { w.i32(x).lit(",").i32(y); }

}  // namespace

void boxplot_write_whisker_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  w.end(put_lit(put_line_open(w.begin(160), x1, y1, x2, y2), "\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"));
}

void boxplot_write_colour_line(MarkWriter& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                               std::string_view rest) {
  char* p = put_lit(put_line_open(w.begin(160), x1, y1, x2, y2), "\" stroke=\"#");
  w.end(put_hex6(p, colour));
  put_raw_text(w, rest);
}

void boxplot_write_shapes(ChartCanvas& c, int32_t cx, int32_t hw, const BoxStats& s, uint32_t colour,
                          double fill_opacity, double stroke_width, bool notch, std::string_view label,
                          uint64_t index, double axis_min, double axis_max, bool design_axis) {
  auto y = [&](double v) { return box_value_y(c, axis_min, axis_max, v); };
  const int32_t yq1 = y(s.q1), yq3 = y(s.q3), ymed = y(s.median), ylo = y(s.whisker_low), yhi = y(s.whisker_high);
  const int32_t top = std::min(yq1, yq3), bottom = std::max(yq1, yq3);
  const int32_t height = std::max(sat_sum(int64_t{bottom} - top), 2);
  const int32_t left = sat_sum(int64_t{cx} - hw), right = sat_sum(int64_t{cx} + hw), cap = hw / 2;
  MarkWriter w(c.out);
  boxplot_write_whisker_line(w, cx, yhi, cx, top);
  boxplot_write_whisker_line(w, cx, bottom, cx, ylo);
  boxplot_write_whisker_line(w, sat_sum(int64_t{cx} - cap), yhi, sat_sum(int64_t{cx} + cap), yhi);
  boxplot_write_whisker_line(w, sat_sum(int64_t{cx} - cap), ylo, sat_sum(int64_t{cx} + cap), ylo);
  if (notch && s.count > 1) {
    const double h = 1.57 * (s.q3 - s.q1) / std::sqrt(static_cast<double>(s.count));
    double notch_hi = s.median + h, notch_lo = s.median - h;
    if (!std::isfinite(notch_hi) || !std::isfinite(notch_lo)) {
      // A notch past the largest double (quartiles near +-1.8e308) ends at the box.
      notch_hi = s.q3;
      notch_lo = s.q1;
    }
    const int32_t yn1 = y(notch_hi), yn2 = y(notch_lo);
    const int32_t inset = sat_i32(std::max(hw * 0.55, 2.0));
    const int32_t in_r = sat_sum(int64_t{cx} + inset), in_l = sat_sum(int64_t{cx} - inset);
    body_head(w, "<polygon", index, label, s, design_axis);
    w.lit("\" data-kv-N=\"");
    count_text(w, s.count);
    w.lit("\" points=\"");
    const int32_t pts[10][2] = {{left, top},     {right, top},   {right, yn1},  {in_r, ymed}, {right, yn2},
                                {right, bottom}, {left, bottom}, {left, yn2},   {in_l, ymed}, {left, yn1}};
    for (int k = 0; k < 10; ++k) {
      if (k) w.lit(" ");
      point(w, pts[k][0], pts[k][1]);
    }
    paint(w, colour, fill_opacity, false, stroke_width);
  } else {
    body_head(w, "<rect", index, label, s, design_axis);
    box_put_kv(w, "Min", s.whisker_low, design_axis);
    box_put_kv(w, "Max", s.whisker_high, design_axis);
    box_put_kv(w, "Mean", s.mean, design_axis);
    w.lit("\" data-kv-N=\"");
    count_text(w, s.count);
    w.lit("\" data-kv-Outliers=\"");
    count_text(w, s.outliers.size());
    w.lit("\" x=\"").i32(left).lit("\" y=\"").i32(top).lit("\" width=\"").i32(sat_sum(2 * int64_t{hw}));
    w.lit("\" height=\"").i32(height);
    paint(w, colour, fill_opacity, true, stroke_width);
  }
  boxplot_write_colour_line(w, left, ymed, right, ymed, colour, "\" stroke-width=\"2.4\"/>");
}

void boxplot_write_outliers(ChartCanvas& c, int32_t cx, const BoxStats& s, uint32_t colour, double radius,
                            double axis_min, double axis_max) {
  if (s.outliers.empty()) return;
  MarkWriter w(c.out);
  for (double v : s.outliers) {
    w.lit("<circle cx=\"").i32(cx).lit("\" cy=\"").i32(box_value_y(c, axis_min, axis_max, v));
    w.lit("\" r=\"").fixed2(radius).lit("\" fill=\"#").hex6(colour);
    w.lit("\" fill-opacity=\"0.75\" stroke=\"#fff\" stroke-width=\"0.8\"/>");
  }
}

}  // namespace zq::plot
