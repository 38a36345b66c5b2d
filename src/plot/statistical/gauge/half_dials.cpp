// The half-circle dials: basic (band track, value arc with end dot, needle),
// sleek (one thick arc and a large number) and glow (a blurred arc and tip).
#include <cmath>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/gauge/common.hpp"

namespace zq::plot {

namespace {

// The glow filter of every glow gauge.
constexpr GlowFilter kGlow{"zq-g-glow", "-50%", "-50%", "200%", "200%", "6", "blur"};

}  // namespace

// Fractions run from kPi at the left end to 0 at the right, so a fraction f lies at kPi - f * kPi.
std::string render_gauge_basic(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    for (size_t b = 0; b < kGaugeBands.size(); ++b) {
      // A band ends where the next begins and the last ends at 1.0: the middle one covers 0.6 to
      // 0.8, or 72 down to 36 degrees.
      const double next = b + 1 < kGaugeBands.size() ? kGaugeBands[b + 1].threshold : 1.0;
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi - kGaugeBands[b].threshold * kPi, kPi - next * kPi,
                      kGaugeBands[b].color, l.thickness, 0.25);
    }
    const double a = kPi - l.value_frac * kPi;
    // Near zero the arc would be little but its round caps, a blob of colour at the left end; the
    // needle below is drawn regardless.
    if (l.value_frac > 0.001) {
      const uint32_t c = gauge_band_colour(l.value_frac);
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, a, c, l.thickness + 2, 1.0);
      gauge_circle(svg, l.cx + l.radius * std::cos(a), l.cy - l.radius * std::sin(a), nullptr, 0.4 * l.thickness, nullptr,
             c);
    }
    // Ends short of the arc's inner edge, about 96 against 120 px at radius 133. It comes before
    // the two discs so that they cover its root.
    gauge_needle(svg, l, 0.72 * l.radius, a, "#1e293b", "2.5");
    gauge_circle(svg, l.cx, l.cy, "8", 0, "#1e293b", 0);
    gauge_circle(svg, l.cx, l.cy, "4", 0, "#fff", 0);
    gauge_write_value_text(svg, o, l.cx, l.cy + 30, 28, gauge_room_between_tick_labels(o, l));
    // Centred in the picture, the caption keeps 8 px free at each side.
    gauge_write_label(svg, o, l.cx, l.cy + 50, o.width - 16.0);
    gauge_write_tick_labels(svg, o, l);
  });
}

std::string render_gauge_sleek(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    // Track and value arc are both thickness + 4 wide, so the value covers the track fully as far
    // as it reaches.
    gauge_open_arc_path(svg, l.cx, l.cy, l.radius, kPi, 0.0);
    svg.append("\" fill=\"none\" stroke=\"#e5e7eb\" stroke-width=\"");
    push_fixed2(svg, l.thickness + 4);
    svg.append("\" stroke-linecap=\"round\"/>");
    if (l.value_frac > 0.001)
      gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, kPi - l.value_frac * kPi, gauge_band_colour(l.value_frac),
                      l.thickness + 4, 1.0);
    // The number sits between the arc's legs, 4 px clear of their inner edges.
    std::string value;
    // With no decimals asked for, 72.4 reads 72.
    gauge_push_reading(value, o.value, 0);
    gauge_open_text(svg, l.cx, l.cy + 10, kGaugeReading.font);
    svg.append(" font-size=\"");
    // This dial writes no scale labels, so only the arc bounds the number: radius 133 and
    // thickness 23.94 leave about 230 px.
    push_int(svg, gauge_fitted_font(value, 40, 2 * (l.radius - (l.thickness + 4) / 2 - 4)));
    svg.append("\" fill=\"");
    push_colour(svg, kSleekReadingInk);
    svg.append("\">");
    svg.append(value);
    svg.append("</text>");
    gauge_write_label(svg, o, l.cx, l.cy + 36, o.width - 16.0);
  });
}

std::string render_gauge_glow(const GaugeOptions& o) {
  return render_gauge_frame(o, 0.65, 0.38, [&](std::string& svg, const GaugeLayout& l) {
    // The filter's id is spelled out again in the two url references below, so a change to kGlow's
    // id must be made there too.
    svg_write_glow_defs(svg, std::span(&kGlow, 1));
    gauge_write_arc(svg, l.cx, l.cy, l.radius, kPi, 0.0, 0x1e293b, l.thickness + 2, 0.4);
    if (l.value_frac > 0.001) {
      const uint32_t c = gauge_band_colour(l.value_frac);
      const double e = kPi - l.value_frac * kPi;
      // Written out by hand because gauge_write_arc closes its element and has no place for the
      // filter attribute.
      gauge_open_arc_path(svg, l.cx, l.cy, l.radius, kPi, e);
      svg.append("\" fill=\"none\" stroke=\"");
      push_colour(svg, c);
      svg.append("\" stroke-width=\"");
      push_fixed2(svg, l.thickness + 4);
      svg.append("\" stroke-linecap=\"round\" filter=\"url(#zq-g-glow)\"/>");
      // The tip sits at the arc's end angle and reaches past the arc's edge once the thickness is
      // above 20, as 0.6 of it then exceeds half of thickness + 4.
      gauge_circle(svg, l.cx + l.radius * std::cos(e), l.cy - l.radius * std::sin(e), nullptr, 0.6 * l.thickness, nullptr,
             c, " filter=\"url(#zq-g-glow)\"");
    }
    // The texts follow the blurred shapes so that the glow is painted beneath them.
    gauge_write_value_text(svg, o, l.cx, l.cy + 30, 28, gauge_room_between_tick_labels(o, l));
    gauge_write_label(svg, o, l.cx, l.cy + 50, o.width - 16.0);
    gauge_write_tick_labels(svg, o, l);
  });
}

}  // namespace zq::plot
