/*
 * Mixes colours channel by channel and writes SVG gradient definitions as text. Each public writer
 * opens its element with an id, adds the geometry, and leaves the stops to write_stops, so all
 * gradients share one stop form. Ids, offsets, opacities and placements are appended unescaped, as
 * given; marks refer to a gradient by its id, so ids must differ within a page.
 */
#include "plot/statistical/common/gradient_defs.hpp"

#include <cmath>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

uint32_t mix_channel(uint32_t x, uint32_t y, double t) {
  const double v = static_cast<double>(x) * (1.0 - t) + static_cast<double>(y) * t;
  // Channels stay in 0..255 for t in [0, 1]; clamp so any t is safe to convert.
  const double r = std::round(v);
  // Negated so that NaN also ends here; converting NaN or a negative value to unsigned would be
  // undefined.
  if (!(r > 0.0)) return 0;
  if (r >= 255.0) return 255;
  return static_cast<uint32_t>(r);
}

void write_stops(std::string& out, std::span<const GradientStop> stops) {
  for (const GradientStop& s : stops) {
    out.append("<stop offset=\"");
    out.append(s.offset);
    out.append("\" stop-color=\"#");
    append_hex6(out, s.colour);
    out.push_back('"');
    if (!s.opacity.empty()) {
      out.append(" stop-opacity=\"");
      out.append(s.opacity);
      out.push_back('"');
    }
    out.append("/>");
  }
}

}  // namespace

uint32_t mix_colours(uint32_t from, uint32_t to, double t) {
  uint32_t out = 0;
  // Mixing 0x204060 with white at t = 0.5 gives 143.5, 159.5 and 175.5, which round to 0x90A0B0.
  // Each channel is at most 255, so the shifted parts never overlap.
  for (int shift : {16, 8, 0}) out |= mix_channel((from >> shift) & 0xFF, (to >> shift) & 0xFF, t) << shift;
  return out;
}

uint32_t mix_toward_white(uint32_t rgb, double t) { return mix_colours(rgb, 0xFFFFFF, t); }

namespace {

// Starts with the quote that closes the id, so callers must leave the id attribute open and write
// nothing after it.
void write_linear_gradient_rest(std::string& out, GradientDirection direction, std::span<const GradientStop> stops) {
  switch (direction) {
    case GradientDirection::Right: out.append("\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"); break;
    case GradientDirection::Down: out.append("\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"); break;
    case GradientDirection::Up: out.append("\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">"); break;
  }
  write_stops(out, stops);
  out.append("</linearGradient>");
}

}  // namespace

void svg_write_linear_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               GradientDirection direction, std::span<const GradientStop> stops) {
  out.append("<linearGradient id=\"");
  out.append(id_prefix);
  push_u64(out, index);
  write_linear_gradient_rest(out, direction, stops);
}

void svg_write_linear_gradient(std::string& out, std::string_view id, GradientDirection direction,
                               std::span<const GradientStop> stops) {
  out.append("<linearGradient id=\"");
  out.append(id);
  write_linear_gradient_rest(out, direction, stops);
}

void svg_write_span_gradient(std::string& out, std::string_view id_prefix, size_t index, int32_t x1, int32_t x2,
                             std::span<const GradientStop> stops) {
  out.append("<linearGradient id=\"");
  out.append(id_prefix);
  push_u64(out, index);
  // The x values are coordinates in the user space of the referencing element, not fractions of
  // its box, so marks in one coordinate system each show their own part of the gradient.
  out.append("\" gradientUnits=\"userSpaceOnUse\" x1=\"");
  push_int(out, x1);
  out.append("\" y1=\"0\" x2=\"");
  push_int(out, x2);
  out.append("\" y2=\"0\">");
  write_stops(out, stops);
  out.append("</linearGradient>");
}

void svg_write_radial_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               std::span<const GradientStop> stops) {
  // The placement starts with a blank because it is written directly after the id's closing quote.
  svg_write_radial_gradient(out, id_prefix, index, " cx=\"50%\" cy=\"50%\" r=\"50%\"", stops);
}

void svg_write_radial_gradient(std::string& out, std::string_view id_prefix, size_t index,
                               std::string_view placement, std::span<const GradientStop> stops) {
  out.append("<radialGradient id=\"");
  out.append(id_prefix);
  push_u64(out, index);
  out.push_back('"');
  out.append(placement);
  out.push_back('>');
  write_stops(out, stops);
  out.append("</radialGradient>");
}

}  // namespace zq::plot
