// The tick, radial, three-quarter, segmented and concentric dials.
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/gauge/common.hpp"

namespace zq::plot {

namespace {

// The width inside a ring of radius r drawn `stroke` px wide, 4 px clear of it.
double inner_room(double r, double stroke) { return 2 * (r - stroke / 2 - 4); }

}  // namespace

// Angles run from π at the left end to 0 at the right, and y is computed as cy minus the sine
// because SVG's y axis points down. A fraction of 0.25 thus ends at 0.75π, in the upper left.
// Paint order matters: track, value arc, ticks and numbers, then the needle and its hub over them.
std::string render_gauge_tick(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, 0.0, 0xe5e7eb, l.thickness, 1.0);
    if (l.value_frac > 0.001)
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, kPi - l.value_frac * kPi, gauge_band_colour(l.value_frac),
                      l.thickness + 2, 1.0);
    // With the track centred on the radius, its inner edge lies 0.5 of the thickness inside, so
    // each tick begins 0.15 of the thickness further in and crosses the whole track.
    const double inner = l.radius - 0.65 * l.thickness;
    double scale[5];
    // The form is chosen from all five numbers together, so they are written alike. A scale from 0
    // to 100 gives 0, 25, 50, 75 and 100.
    for (int k = 0; k < 5; ++k) scale[k] = o.min_val + (k / 4.0) * (o.max_val - o.min_val);
    const GaugeScaleForm form = gauge_scale_form(scale);
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0, a = kPi - t * kPi;
      // Even ticks reach 0.85 of the thickness beyond the radius, odd ones 0.55.
      const double outer = l.radius + (i % 2 == 0 ? 0.85 : 0.55) * l.thickness;
      svg.append("<line x1=\"");
      push_fixed2(svg, l.cx + inner * std::cos(a));
      svg.append("\" y1=\"");
      push_fixed2(svg, l.cy - inner * std::sin(a));
      svg.append("\" x2=\"");
      push_fixed2(svg, l.cx + outer * std::cos(a));
      svg.append("\" y2=\"");
      push_fixed2(svg, l.cy - outer * std::sin(a));
      svg.append("\" stroke=\"#475569\" stroke-width=\"1\"/>");
      // Only every fifth tick gets a number, which lands on the quarters the form was chosen for:
      // i = 5 gives t = 0.25, the same value as scale[1]. Changing the tick count means changing
      // this step too. Ticks 5 and 15 are odd and therefore short, so their numbers sit slightly
      // closer to the dial.
      if (i % 5 != 0) continue;
      gauge_open_text(svg, l.cx + (outer + 12) * std::cos(a), l.cy - (outer + 12) * std::sin(a) + 3,
                      kGaugeDialTick.font);
      svg.append(" fill=\"");
      push_colour(svg, kGaugeDialTick.ink.dark);
      svg.append("\">");
      form.write(svg, o.min_val + t * (o.max_val - o.min_val));
      svg.append("</text>");
    }
    gauge_needle(svg, l, 0.7 * l.radius, kPi - l.value_frac * kPi, "#0f172a", "2.4");
    gauge_circle(svg, l.cx, l.cy, "6", 0, "#0f172a", 0);
    gauge_write_value_text(svg, o, l.cx, l.cy + 50, 22, o.width - 16.0);
    gauge_write_label(svg, o, l.cx, l.cy + 68, o.width - 16.0);
  });
}

// The reading is a dashed circle over a grey one, not an arc path, so a full reading needs no
// special case for coinciding start and end points.
std::string render_gauge_radial(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.55, 0.36, [&](std::string& svg, const GaugeLayout& l) {
    // Leaves the element open inside its stroke-width value: the caller must append the closing
    // quote, any further attributes and the end of the tag. A non-null stroke_text wins over the
    // colour.
    auto ring = [&](const char* stroke_text, uint32_t colour, double width) {
      svg.append("<circle cx=\"");
      push_fixed2(svg, l.cx);
      svg.append("\" cy=\"");
      push_fixed2(svg, l.cy);
      svg.append("\" r=\"");
      push_fixed2(svg, l.radius);
      svg.append("\" fill=\"none\" stroke=\"");
      if (stroke_text) svg.append(stroke_text);
      else push_colour(svg, colour);
      svg.append("\" stroke-width=\"");
      push_fixed2(svg, width);
    };
    ring("#e5e7eb", 0, l.thickness);
    svg.append("\"/>");
    if (l.value_frac > 0.001) {
      // One dash covers the reading's share of the circumference and the gap covers the rest, so
      // the pattern fits the circle once. For radius 100 and a fraction of 0.25, the dash is
      // 157.08 and the gap 471.24.
      const double c = 6.283185307179586 * l.radius, dash = l.value_frac * c;
      ring(nullptr, gauge_band_colour(l.value_frac), l.thickness + 2);
      svg.append("\" stroke-linecap=\"round\" stroke-dasharray=\"");
      push_fixed2(svg, dash);
      svg.push_back(' ');
      push_fixed2(svg, c - dash);
      // An SVG circle's outline starts at three o'clock; a quarter turn back makes the reading
      // start at the top and grow clockwise.
      svg.append("\" transform=\"rotate(-90 ");
      push_fixed2(svg, l.cx);
      svg.push_back(' ');
      push_fixed2(svg, l.cy);
      svg.append(")\"/>");
    }
    // The returned size is needed below to place the share clear of the reading, so this call has
    // to come first. At 28 px the share's baseline is 24.04 px above the centre.
    const int32_t size = gauge_write_value_text(svg, o, l.cx, l.cy + 6, 28, inner_room(l.radius, l.thickness + 2));
    // The 28 handed to the room calculation is the label's own offset below the centre; move both
    // together.
    gauge_write_label(svg, o, l.cx, l.cy + 28, gauge_room_inside_ring(l.radius, l.thickness + 2, 28));
    // The share's line box (its descent 0.24 of 10 px) ends 1.6 px above the
    // value's (its ascent 0.93 of its size).
    gauge_open_text(svg, l.cx, l.cy + 6 - 0.93 * size - 4, kGaugeScale.font);
    svg.append(" fill=\"");
    push_colour(svg, kGaugeScale.ink.dark);
    svg.append("\">");
    push_fixed0(svg, 100.0 * l.value_frac);
    svg.append("%</text>");
  });
}

namespace {

// The lower left end of the dial; angles decrease from here, which is clockwise on screen.
constexpr double kArcStart = 3.9269908169872414;  // 5π/4
constexpr double kArcSweep = 4.71238898038469;    // 3π/2

// Fraction 0 gives 5π/4, 0.5 gives π/2 (the top) and 1 gives -π/4 (the lower right), leaving the
// bottom quarter open.
double arc270_angle(double f) { return kArcStart - f * kArcSweep; }

}  // namespace

std::string render_gauge_arc270(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.55, 0.36, [&](std::string& svg, const GaugeLayout& l) {
    // Each band runs from its own threshold to the next one's and the last to 1.0, so the table
    // must stay in ascending order.
    for (size_t b = 0; b < kGaugeBands.size(); ++b) {
      const double next = b + 1 < kGaugeBands.size() ? kGaugeBands[b + 1].threshold : 1.0;
      gauge_write_arc(svg, l.cx, l.cy, l.radius, arc270_angle(kGaugeBands[b].threshold), arc270_angle(next),
                      kGaugeBands[b].color, l.thickness, 0.22);
    }
    if (l.value_frac > 0.001)
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kArcStart, arc270_angle(l.value_frac),
                      gauge_band_colour(l.value_frac), l.thickness + 2, 1.0);
    gauge_write_value_text(svg, o, l.cx, l.cy + 8, 30, inner_room(l.radius, l.thickness + 2));
    gauge_write_label(svg, o, l.cx, l.cy + 30, gauge_room_inside_ring(l.radius, l.thickness + 2, 30));
    const double ends[] = {o.min_val, o.max_val};
    const GaugeScaleForm form = gauge_scale_form(ends);
    // The arc's ends lie about 0.71 of the radius beside and below the centre, so 0.78 and 0.85
    // put the two numbers just outside and under them.
    for (int side = 0; side < 2; ++side) {
      gauge_open_text(svg, l.cx + (side == 0 ? -0.78 : 0.78) * l.radius, l.cy + 0.85 * l.radius, kGaugeScale.font);
      svg.append(" fill=\"");
      push_colour(svg, kGaugeScale.ink.dark);
      svg.append("\">");
      form.write(svg, ends[side]);
      svg.append("</text>");
    }
  });
}

std::string render_gauge_segmented(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    // All lit segments share the colour of the band the reading falls in, not of the band each
    // segment covers.
    const uint32_t lit = gauge_band_colour(l.value_frac);
    for (int k = 0; k < 14; ++k) {
      // Trimming 0.012 of the half circle from both ends of a segment parts neighbours by 0.024,
      // about 4.3 degrees before the round caps.
      const double a0 = kPi - (k / 14.0 + 0.012) * kPi, a1 = kPi - ((k + 1) / 14.0 - 0.012) * kPi;
      gauge_open_arc_path(svg, l.cx, l.cy, l.radius, a0, a1);
      svg.append("\" fill=\"none\" stroke=\"");
      // A segment lights once the reading reaches its middle: at a fraction of 0.5, segments 0 to
      // 6 are lit and 7, whose middle is at 0.536, is not.
      push_colour(svg, l.value_frac >= (k + 0.5) / 14.0 ? lit : 0xe5e7eb);
      svg.append("\" stroke-width=\"");
      push_fixed2(svg, l.thickness + 2);
      svg.append("\" stroke-linecap=\"round\"/>");
    }
    gauge_write_value_text(svg, o, l.cx, l.cy + 30, 28, gauge_room_between_tick_labels(o, l));
    gauge_write_label(svg, o, l.cx, l.cy + 50, o.width - 16.0);
    gauge_write_tick_labels(svg, o, l);
  });
}

std::string render_gauge_concentric(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    const double w = 0.7 * l.thickness, r2 = 0.62 * l.radius;
    gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, 0.0, 0xe5e7eb, w, 1.0);
    gauge_write_arc(svg, l.cx, l.cy, r2, kPi, 0.0, 0xe5e7eb, w, 1.0);
    if (l.value_frac > 0.001)
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, kPi - l.value_frac * kPi, gauge_band_colour(l.value_frac),
                      w + 1.5, 1.0);
    // A given comparison decides both the inner ring and the caption, so the
    // caption always names the reading the ring shows.
    if (o.comparison)
      gauge_write_arc(svg, l.cx, l.cy, r2, kPi, kPi - l.comparison_frac * kPi, 0x94a3b8, w + 1, 0.95);
    else
      gauge_write_arc(svg, l.cx, l.cy, r2, kPi, (l.value_frac * -0.7) * kPi + kPi, 0x94a3b8, w + 1, 0.6);
    // Both texts keep within the inner ring, whose ends reach down to the value's line.
    const double room = inner_room(r2, w + 1);
    gauge_write_value_text(svg, o, l.cx, l.cy + 18, 28, room);
    gauge_write_label(svg, o, l.cx, l.cy + 40, o.width - 16.0);
    // The caption is built before its element is opened because its font size is fitted to the
    // finished string.
    std::string caption;
    if (o.comparison) {
      caption = "vs ";
      gauge_push_reading(caption, *o.comparison, 0);
    } else {
      gauge_push_reading(caption, o.value, 0);
      caption.push_back('/');
      gauge_push_reading(caption, o.max_val, 0);
    }
    // Only the typeface is passed here, since the fitted size follows as an attribute of its own.
    gauge_open_text(svg, l.cx, l.cy - 8, {kGaugeScale.font.family});
    svg.append(" font-size=\"");
    push_int(svg, gauge_fitted_font(caption, kGaugeScale.font.size, room));
    svg.append("\" fill=\"");
    push_colour(svg, kGaugeScale.ink.dark);
    svg.append("\">");
    svg.append(caption);
    svg.append("</text>");
  });
}

}  // namespace zq::plot
