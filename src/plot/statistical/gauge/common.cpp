/*
 * Computes the geometry a gauge is drawn on and appends its SVG pieces to one string. gauge_layout
 * reduces the options to a centre, a radius and fractions of the scale, which the dials turn into
 * angles for the arc, circle and needle writers. The writers append in call order, so later pieces
 * paint over earlier ones; gauge_open_svg has to come first and gauge_finish_page last. Widths are
 * estimated from the same number forms that are later written, so text is measured as it is drawn.
 */
#include "plot/statistical/gauge/common.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "html/page.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

namespace {

// NaN fails both comparisons and comes back as NaN.
double clamp01(double v) {
  if (v < 0.0) return 0.0;
  if (v > 1.0) return 1.0;
  return v;
}

}  // namespace

GaugeLayout gauge_layout(const GaugeOptions& o, double cy_factor, double radius_factor) {
  GaugeLayout l;
  // A reversed scale keeps its sign, so 100 -> 0 reads 25 at three quarters.
  double span = o.max_val - o.min_val;
  // Keeps the divisions below away from zero. With both ends at 5, a value of 5 gives fraction 0
  // and a value of 6 gives 1e9, clamped to 1. A NaN span becomes 1e-9.
  if (std::fabs(span) < 1e-9 || std::isnan(span)) span = span < 0.0 ? -1e-9 : 1e-9;
  l.span = span;
  l.value_frac = clamp01((o.value - o.min_val) / span);
  // A missing comparison is placed as if it were 0, which on a scale of -50 to 50 is 0.5, so this
  // fraction alone does not tell whether one was given.
  l.comparison_frac = clamp01((o.comparison.value_or(0.0) - o.min_val) / span);
  l.cx = 0.5 * o.width;
  l.cy = cy_factor * o.height;
  // The shorter side sets the radius: 500 by 350 with factor 0.38 gives radius 133 and thickness
  // 23.94.
  l.radius = radius_factor * std::min(o.width, o.height);
  l.thickness = 0.18 * l.radius;
  return l;
}

uint32_t gauge_band_colour(double f) {
  uint32_t c = kGaugeBands[0].color;
  for (const GaugeBand& b : kGaugeBands)
    if (b.threshold <= f) c = b.color;
  return c;
}

void gauge_push_font(std::string& svg, const FontRole& font) {
  push_font(svg, {font.family, 0, font.weight});
  // A role without a size leaves font-size to the caller, as gauge_write_value_text does; writing
  // it twice would make the XML malformed.
  if (font.size <= 0) return;
  svg.append(" font-size=\"");
  push_int(svg, font.size);
  svg.push_back('"');
}

// The tag stays open: the caller adds its fill and the closing bracket before any text.
void gauge_open_text(std::string& svg, double x, double y, const FontRole& font) {
  svg.append("<text x=\"");
  push_fixed2(svg, x);
  svg.append("\" y=\"");
  push_fixed2(svg, y);
  svg.append("\" text-anchor=\"middle\"");
  gauge_push_font(svg, font);
}

void gauge_open_svg(std::string& svg, const GaugeOptions& o) {
  svg_open(svg, o.width, o.height);
  if (o.title.empty()) return;
  svg.append("<text x=\"");
  push_int(svg, o.width / 2);
  svg.append("\" y=\"28\" text-anchor=\"middle\"");
  gauge_push_font(svg, kGaugeTitle.font);
  svg.append(" fill=\"");
  push_colour(svg, page_ink(kGaugeTitle.ink));
  svg.append("\">");
  append_fitted_title(svg, o.title, o.width / 2, o.width, kGaugeTitle.font.size);
  svg.append("</text>");
}

int32_t gauge_fitted_font(std::string_view text, int32_t font_size, double room) {
  const double units = 1.25 * text_width_units(text);
  // The negated test also returns the asked size when the width or room is NaN.
  if (!(units * font_size > room)) return font_size;
  // With 2.5 units and 60 px of room, 28 shrinks to 24. Room for less than 8 gives 8, or the asked
  // size if that is smaller, and this test comes before the cast so a negative or infinite
  // quotient is never converted.
  const double fits = std::floor(room / units);
  return fits < 8 ? std::min(font_size, 8) : static_cast<int32_t>(fits);
}

namespace {

bool whole_below_1e4(double v) {
  // The tolerance lets rounding noise pass, so 99.9999999999 still counts as 100.
  return std::isfinite(v) && std::fabs(v) < 1e4 && std::fabs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::fabs(v));
}

}  // namespace

void GaugeScaleForm::write(std::string& out, double v) const {
  if (whole) push_fixed0(out, v);
  else push_axis_number(out, v);
}

GaugeScaleForm gauge_scale_form(std::span<const double> values) {
  GaugeScaleForm f;
  // One number that fails switches the form for the whole scale: with ends 0 and 2.5, the 0 is
  // also written by push_axis_number. An empty span stays whole.
  for (double v : values) f.whole = f.whole && whole_below_1e4(v);
  return f;
}

void gauge_push_reading(std::string& out, double v, int decimals) {
  const double m = std::fabs(v);
  // At one decimal 0.04 would read 0.0, so it goes to push_axis_number; at none 7.4 goes there
  // too, while 12.3 is written as 12. Zero and non-finite values keep the fixed form.
  const bool reads = !std::isfinite(v) || v == 0.0 ||
                     (m < 1e6 && (decimals == 1 ? m >= 0.1 : (m >= 10.0 || m == std::round(m))));
  if (!reads) push_axis_number(out, v);
  else if (decimals == 1) push_fixed1(out, v);
  else push_fixed0(out, v);
}

int32_t gauge_write_value_text(std::string& svg, const GaugeOptions& o, double x, double y, int32_t font_size,
                               double room) {
  std::string value;
  gauge_push_reading(value, o.value, 1);
  const int32_t size = gauge_fitted_font(value, font_size, room);
  gauge_open_text(svg, x, y, kGaugeReading.font);
  svg.append(" font-size=\"");
  push_int(svg, size);
  svg.append("\" fill=\"");
  push_colour(svg, page_ink(kGaugeReading.ink));
  svg.append("\">");
  svg.append(value);
  svg.append("</text>");
  return size;
}

double gauge_room_between_tick_labels(const GaugeOptions& o, const GaugeLayout& l) {
  const double ends[] = {o.min_val, o.max_val};
  const GaugeScaleForm form = gauge_scale_form(ends);
  double widest = 0.0;
  for (double end : ends) {
    std::string text;
    form.write(text, end);
    widest = std::max(widest, text_width_estimate(text, 10));
  }
  // The labels are centred 10 px outside the radius, as gauge_write_tick_labels places them, so
  // both must change together. Taking the wider label for both sides keeps the room symmetric:
  // radius 133 and width 18 give 260.
  return 2 * (l.radius + 10 - widest / 2 - 4);
}

void gauge_write_label(std::string& svg, const GaugeOptions& o, double x, double y, double room) {
  if (o.label.empty()) return;
  gauge_open_text(svg, x, y, kGaugeLabel.font);
  svg.append(" fill=\"");
  push_colour(svg, kGaugeLabel.ink.dark);
  svg.append("\">");
  if (text_width_estimate(o.label, 12) <= room) {
    append_xml_escaped(svg, o.label);
  } else {
    // The room can be negative on a very narrow picture, hence the floor of 0.
    append_xml_escaped(svg, shorten_to_width(o.label, std::max(room, 0.0), 12));
    svg.append("<title>");
    append_xml_escaped(svg, o.label);
    svg.append("</title>");
  }
  svg.append("</text>");
}

double gauge_room_inside_ring(double r, double stroke, double dy) {
  // The caption's lowest point (3 px below its baseline) lies farthest from the centre.
  const double inner = r - stroke / 2 - 4, low = std::fabs(dy) + 3;
  // Twice the half chord at that depth, by Pythagoras: inner 80 and low 48 give 128. A line at or
  // beyond the inner edge has no room, and the test keeps the root's argument positive.
  return inner > low ? 2 * std::sqrt(inner * inner - low * low) : 0.0;
}

void gauge_write_tick_labels(std::string& svg, const GaugeOptions& o, const GaugeLayout& l) {
  const double ends[] = {o.min_val, o.max_val};
  const GaugeScaleForm form = gauge_scale_form(ends);
  // Below the arc's round caps, which reach half the arc's thickness under
  // its ends: on a thick arc (a large picture) 16 px down would be on them.
  const double below = std::max(16.0, 0.5 * l.thickness + 10.0);
  // The left end is min_val even when it is the larger, which matches fractions that grow from
  // left to right.
  for (int side = 0; side < 2; ++side) {
    gauge_open_text(svg, side == 0 ? l.cx - l.radius - 10 : l.cx + l.radius + 10, l.cy + below, kGaugeScale.font);
    svg.append(" fill=\"");
    push_colour(svg, kGaugeScale.ink.dark);
    svg.append("\">");
    form.write(svg, ends[side]);
    svg.append("</text>");
  }
}

void gauge_put_point(std::string& svg, double cx, double cy, double r, double a) {
  push_fixed2(svg, cx + r * std::cos(a));
  svg.push_back(' ');
  push_fixed2(svg, cy - r * std::sin(a));
}

// The path data's quote is left open, so the caller's next text must start by closing it. Equal
// start and end points draw no arc, so a full ring cannot be made with one call.
void gauge_open_arc_path(std::string& svg, double cx, double cy, double r, double start, double end) {
  svg.append("<path d=\"M ");
  gauge_put_point(svg, cx, cy, r, start);
  svg.append(" A ");
  push_fixed2(svg, r);
  svg.push_back(' ');
  push_fixed2(svg, r);
  svg.append(std::fabs(start - end) > kPi ? " 0 1 " : " 0 0 ");
  // A falling angle runs clockwise on screen, so kPi to 0 passes over the top; exactly half a
  // circle keeps the large-arc flag at 0.
  svg.append(start > end ? "1 " : "0 ");
  gauge_put_point(svg, cx, cy, r, end);
}

void gauge_write_arc(std::string& svg, double cx, double cy, double r, double start, double end, uint32_t colour,
                     double stroke_width, double opacity) {
  gauge_open_arc_path(svg, cx, cy, r, start, end);
  svg.append("\" fill=\"none\" stroke=\"");
  // Drops the bits above the 24 of the colour.
  push_colour(svg, colour & 0xFFFFFF);
  svg.append("\" stroke-width=\"");
  push_fixed2(svg, stroke_width);
  svg.append("\" stroke-linecap=\"round\" opacity=\"");
  push_fixed2(svg, opacity);
  svg.append("\"/>");
}

void gauge_circle(std::string& svg, double cx, double cy, const char* r_text, double r, const char* fill, uint32_t colour,
            const char* extra) {
  svg.append("<circle cx=\"");
  push_fixed2(svg, cx);
  svg.append("\" cy=\"");
  push_fixed2(svg, cy);
  svg.append("\" r=\"");
  if (r_text) svg.append(r_text);
  else push_fixed2(svg, r);
  svg.append("\" fill=\"");
  if (fill) svg.append(fill);
  else push_colour(svg, colour);
  svg.push_back('"');
  // Appended as it stands right after a quote, so a non-empty extra must begin with a space.
  svg.append(extra);
  svg.append("/>");
}

void gauge_needle(std::string& svg, const GaugeLayout& l, double length, double a, const char* stroke, const char* width) {
  svg.append("<line x1=\"");
  push_fixed2(svg, l.cx);
  svg.append("\" y1=\"");
  push_fixed2(svg, l.cy);
  svg.append("\" x2=\"");
  push_fixed2(svg, l.cx + length * std::cos(a));
  svg.append("\" y2=\"");
  push_fixed2(svg, l.cy - length * std::sin(a));
  svg.append("\" stroke=\"");
  svg.append(stroke);
  svg.append("\" stroke-width=\"");
  svg.append(width);
  svg.append("\" stroke-linecap=\"round\"/>");
}

std::string gauge_finish_page(std::string svg, const GaugeOptions& o) {
  return svg_close_and_wrap_page(std::move(svg), o.title, o.hover_items);
}

}  // namespace zq::plot
