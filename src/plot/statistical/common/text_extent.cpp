#include "plot/statistical/common/text_extent.hpp"

#include <algorithm>
#include <cstdint>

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

namespace {

// Advances of the printable ASCII characters, space to "~", in thousandths
// of an em: the wider of Arial's and DejaVu Sans's (the face a page falls
// back on where Arial is missing), so that a text held within its room by
// them stays inside in either.
constexpr uint16_t kAsciiAdvance[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,  // space to /
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 556,  // 0 to ?
    1015, 684, 686, 722, 770, 667, 611, 778, 752, 295, 500, 667, 557, 863, 748, 787,  // @ to O
    667, 787, 722, 667, 611, 732, 684, 989, 685, 667, 685, 390, 337, 390, 838, 556,  // P to _
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,  // ` to o
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,       // p to ~
};

// A letter outside ASCII that is neither wide nor upper case ("é", "ß")
// as DejaVu Sans draws it at most.
constexpr double kNonAsciiLetter = 0.64;

}  // namespace

double char_width_drawn(char32_t c) {
  if (c < 0x80) return c >= 0x20 && c < 0x7f ? kAsciiAdvance[c - 0x20] * 0.001 : 0.0;
  if (c == 0x2026) return 1.0;  // "…", a whole em
  const double units = char_width_units(c);
  return units > 0 ? std::max(units, kNonAsciiLetter) : 0.0;
}

double text_width_drawn(std::string_view text, double font_size) {
  double units = 0;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) break;
    units += c >= 0x20 && c < 0x7f ? kAsciiAdvance[c - 0x20] * 0.001 : 0.0;
  }
  if (i < text.size()) text::for_each_scalar(text.substr(i), [&](char32_t c) { units += char_width_drawn(c); });
  return font_size * units;
}

TextStart start_within(double x, std::string_view text, double font_size, double edge) {
  if (x + text_width_drawn(text, font_size) <= edge - 1.0) return {x, false};
  return {edge - 2.0, true};
}

std::string_view centred_anchor(double x, std::string_view text, double font_size, double edge) {
  const double half = text_width_estimate(text, font_size) / 2;
  if (x + half > edge) return "end";
  if (x - half < 0) return "start";
  return "middle";
}

}  // namespace zq::plot
