/*
 * Draws bubbles coloured along a two-colour ramp, with a vertical bar at the right as the key. One
 * value per bubble is gathered first, and the lowest and highest of them set the scale that both
 * the circles and the bar's end texts use. The loop follows the frame's drawing order but indexes
 * the values by data index. The bar is appended to the same string once the mark writer's scope
 * has closed.
 */
#include <array>

#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/bubble/style.hpp"
#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// `color_values` when it covers every bubble, else the absolute sizes.
std::vector<double> colour_values_of(const BubbleOptions& o, size_t n) {
  // The choice is made once for the whole chart: with 5 bubbles and 4 colour values, all 5 take
  // their absolute size, so the two kinds of value never mix on one scale.
  std::vector<double> v(n);
  const bool given = o.color_values.size() >= n;
  for (size_t i = 0; i < n; ++i) v[i] = given ? o.color_values[i] : std::fabs(o.sizes[i]);
  return v;
}

void write_colour_bar(std::string& out, const BubbleOptions& o, const Bounds& scale) {
  const std::array<GradientStop, 2> stops{{{"0", o.color_low & 0xFFFFFF, ""}, {"1", o.color_high & 0xFFFFFF, ""}}};
  out.append("<defs>");
  svg_write_linear_gradient(out, "zqbg", GradientDirection::Up, stops);
  out.append("</defs><rect x=\"");
  // At height 500 the plot area is 410 px high and the bar 398, from y = 44 to 442, which leaves 6
  // px clear at the plot's top and foot. The floor of 40 keeps a bar on very low pictures.
  const int64_t plot_height = int64_t{o.height} - 90;
  const int32_t bar = sat_sum(plot_height - 12 > 40 ? plot_height - 12 : 40);
  push_int(out, sat_sum(int64_t{o.width} - 64));
  out.append("\" y=\"44\" width=\"14\" height=\"");
  push_int(out, bar);
  out.append("\" fill=\"url(#zqbg)\" stroke=\"#475569\" stroke-width=\"0.5\"/>");
  const int32_t tx = sat_sum(int64_t{o.width} - 46);
  const ScaleEnds ends = colour_bar_ends(scale.lo, scale.hi, 44);
  const TextLook look = data_look(kBubbleBarEndText);
  const auto label = [&](int32_t y, std::string_view v) {
    // Inside the picture as drawn: end-anchored at its edge where it would pass it.
    const TextStart at = start_within(tx, v, kBubbleBarEndText.font.size, o.width);
    out.append("<text x=\"");
    push_int(out, sat_i32(at.x));
    out.append("\" y=\"");
    push_int(out, y);
    if (at.end_anchored) out.append("\" text-anchor=\"end");
    out.append("\"").append(look.spaced()).append(">");
    out.append(v);
    out.append("</text>");
  };
  label(52, ends.hi);
  label(sat_sum(int64_t{44} + bar), ends.lo);
}

}  // namespace

std::string render_bubble_gradient(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBarMargin);
  const std::vector<double> values = colour_values_of(o, f->count());
  Bounds scale;
  for (double v : values) scale.add(v);
  // The floor keeps the division below defined when the values are equal; each then gives 0 and
  // the low colour. With values 10, 20 and 40, the middle one stands at 10 / 30, a third of the
  // way up the ramp.
  const double span = scale.span_at_least(1e-9);
  const std::array<RampStop, 2> ramp{{{0.0, o.color_low & 0xFFFFFF}, {1.0, o.color_high & 0xFFFFFF}}};
  const std::string width = fixed2_text(o.stroke_width);
  const ValueTextForm form = series_text_form(values);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      const BubbleExtraAttr c{" data-c=\"", values[i], form.fixed2};
      write_bubble_start(w, *f, o, i, -1, &c);
      write_bubble_geometry(w, *f, o, i);
      const uint32_t colour = ramp_colour(ramp, clamp_unit((values[i] - scale.lo) / span), 0);
      write_bubble_paint(w, colour, "0.7", width);
    }
  }
  write_colour_bar(f->canvas.out, o, scale);
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
