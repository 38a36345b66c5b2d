#include "plot/statistical/common/text_extent.hpp"

#include "core/text/unicode.hpp"

namespace zq::plot {

double text_width_units(std::string_view text) {
  double units = 0;
  size_t i = 0;
  // ASCII needs no table: its upper-case characters are exactly A-Z.
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) break;
    units += c >= 'A' && c <= 'Z' ? 0.72 : c == ' ' ? 0.3 : 0.55;
  }
  if (i < text.size()) text::for_each_scalar(text.substr(i), [&](char32_t c) { units += char_width_units(c); });
  return units;
}

double char_width_units(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? 0.72 : c == ' ' ? 0.3 : 0.55;
  if (text::is_wide(c)) return 1.0;
  if (text::is_zero_width(c)) return 0.0;
  return text::is_uppercase(c) ? 0.72 : 0.55;
}

std::string_view centred_anchor(double x, std::string_view text, double font_size, double edge) {
  const double half = text_width_estimate(text, font_size) / 2;
  if (x + half > edge) return "end";
  if (x - half < 0) return "start";
  return "middle";
}

}  // namespace zq::plot
