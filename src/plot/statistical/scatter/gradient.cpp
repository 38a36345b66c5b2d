/*
 * Draws markers coloured between two chosen colours and, to the right of the plot, a bar that
 * explains the scale. The colour values give the position of a point on the scale, its data-c text
 * and the two end texts of the bar. Markers come first, then the bar and its texts, all through
 * one writer that must be flushed before the page is finished.
 */
#include "plot/statistical/scatter/gradient.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/scatter/colour_values.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// low + t * (high - low) per channel, rounded half away from zero; a NaN t
// gives black.
uint32_t scale_colour(uint32_t low, uint32_t high, double t) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int lo = static_cast<int>((low >> shift) & 0xFF), hi = static_cast<int>((high >> shift) & 0xFF);
    // With lo 0, hi 255 and t 0.5 this is 127.5, which rounds to 128.
    const double v = std::round(t * (hi - lo) + lo);
    // NaN fails the first comparison and becomes 0, so it never reaches the integer cast, which
    // would be undefined for it.
    const uint32_t c = v > 0.0 ? (v >= 255.0 ? 255u : static_cast<uint32_t>(v)) : 0u;
    out |= c << shift;
  }
  return out;
}

}  // namespace

std::string scatter_render_gradient(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const ColourValues c = colour_values_of(o, f.n);
  const ValueTextForm scale = series_text_form(c.values);
  scatter_frame_begin(f, o, kScatterBarRight);
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.85);
  MarkWriter w(f.canvas.out);
  for (size_t i = 0; i < f.n; ++i) {
    const double v = c.values[i];
    // When both axes and the values use two decimals, the attributes fit one 160 byte reservation;
    // otherwise their length varies and they go through the general writers.
    if (f.kept() && scale.fixed2) {
      char* p = put_data_xy(put_group_idx(w.begin(160), i), o.x[i], o.y[i]);
      p = put_lit(p, " data-c=\"");
      p = put_kept_data_value(p, v);
      *p++ = '"';
      w.end(p);
    } else {
      w.end(put_group_idx(w.begin(40), i));
      write_data_xy(w, f, o.x[i], o.y[i]);
      w.lit(" data-c=\"");
      scale.write_data(w.out(), v);
      w.lit("\"");
    }
    end_group_start(w, o.labels, i);
    const uint32_t colour = scale_colour(o.color_low, o.color_high, c.position(v));
    stamp.write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
    w.lit("</g>");
  }
  // A plot 410 px high gives a bar of 398 px, from y 44 to 442; short pages keep at least 40 px.
  const int32_t bar = std::max(sat_sum(int64_t{f.canvas.plot_height} - 12), int32_t{40});
  // The gradient runs upwards, so the low colour lies at the foot, beside the low end's text.
  const GradientStop stops[] = {{"0", o.color_low, ""}, {"1", o.color_high, ""}};
  w.lit("<defs>");
  svg_write_linear_gradient(w.out(), "zqsg", GradientDirection::Up, stops);
  w.lit("</defs>");
  w.lit("<rect x=\"").i32(sat_sum(int64_t{o.width} - 64)).lit("\" y=\"44\" width=\"14\" height=\"").i32(bar);
  w.lit("\" fill=\"url(#zqsg)\" stroke=\"#475569\" stroke-width=\"0.5\"/>");
  // The bar ends at width - 50, so its texts start 4 px to its right.
  const int32_t lx = sat_sum(int64_t{o.width} - 46);
  const TextLook end_look = data_look(kScatterBarEndText);
  const ScaleEnds ends = colour_bar_ends(c.lo, c.hi, 44);
  // Inside the picture as drawn: end-anchored at its edge where it would pass it.
  const auto open_end = [&](std::string_view v, int32_t y) {
    const TextStart at = start_within(lx, v, kScatterBarEndText.font.size, o.width);
    w.lit("<text x=\"").i32(sat_i32(at.x)).lit("\" y=\"").i32(y);
    if (at.end_anchored) w.lit("\" text-anchor=\"end");
    w.lit("\"");
  };
  open_end(ends.hi, 52);
  put_raw_text(w, end_look.spaced());
  w.lit(">");
  w.text(ends.hi).lit("</text>");
  open_end(ends.lo, sat_sum(int64_t{44} + bar));
  put_raw_text(w, end_look.spaced());
  w.lit(">");
  w.text(ends.lo).lit("</text>");
  // This writer outlives the drawing code, so its pending bytes must be handed over before the
  // page end is appended.
  w.flush();
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
