/*
 * Builds the attribute text and the decimal numbers that the SVG writers share. A role's font and
 * fill become one run of text stored inside a TextLook, and the data variants adjust size and ink
 * before that run is made. The fixed-decimal writers differ only in the count they hand to one
 * to_chars helper.
 */
#include "plot/statistical/common/svg_text.hpp"

#include <charconv>
#include <cstring>

namespace zq::plot {

namespace {

// to_chars rounds the exact binary value, ties to even; 309 digits at most.
void push_fixed_digits(std::string& out, double v, int decimals) {
  if (std::isnan(v)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(v)) {
    out.append(v < 0 ? "-inf" : "inf");
    return;
  }
  // The longest text, a sign, 309 digits, a point and 17 decimals, is 328 bytes, so the conversion
  // has room.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  out.append(buf, res.ptr);
}

}  // namespace

void push_stroke(std::string& out, const StrokeRole& s) {
  out.append(" stroke=\"");
  push_colour(out, s.colour);
  out.append("\" stroke-width=\"");
  out.append(s.width);
  out.push_back('"');
  if (s.opacity.empty()) return;
  out.append(" stroke-opacity=\"");
  out.append(s.opacity);
  out.push_back('"');
}

TextLook::TextLook(const TextRole& role) : TextLook(role.font, page_ink(role.ink)) {}

TextLook::TextLook(const FontRole& font, uint32_t fill) {
  char* p = text_;
  // A font that would not fit is left out whole; the fill needs 8 + 6 + 1 = 15 of the 24 bytes
  // kept.
  if (font_room(font) + 24 <= sizeof text_) p = put_font(p, font);
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, fill);
  *p++ = '"';
  size_ = static_cast<size_t>(p - text_);
}

FontRole data_font(const FontRole& font) {
  FontRole sized = font;
  sized.size = static_cast<int32_t>(data_text_size(font.size));
  return sized;
}

TextLook data_look(const TextRole& role, uint32_t background) {
  return TextLook(data_font(role.font), data_ink(page_ink(role.ink), background));
}

TextLook data_look(const TextRole& role) { return data_look(role, page_background()); }

void push_fixed3(std::string& out, double v) { push_fixed_digits(out, v, 3); }
void push_fixed0(std::string& out, double v) { push_fixed_digits(out, v, 0); }
void push_fixed1(std::string& out, double v) { push_fixed_digits(out, v, 1); }
void push_fixed_decimals(std::string& out, double v, int decimals) { push_fixed_digits(out, v, decimals); }

}  // namespace zq::plot
