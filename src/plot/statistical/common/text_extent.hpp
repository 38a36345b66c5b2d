// How wide a text is drawn, estimated without font metrics: one factor per
// character (Unicode scalar value) times the font size. The factors are
// averages for sans-serif faces; a run of wide letters (m, W) exceeds them.
#pragma once
#include <string_view>

namespace zq::plot {

// The sum of the per-character factors: 1.0 for a wide character (CJK,
// kana, Hangul, fullwidth forms), 0 for a combining mark or format
// character, 0.72 for an upper-case character (the Unicode Uppercase
// property), 0.3 for the space, 0.55 else.
double text_width_units(std::string_view text);

// The factor of one character, as text_width_units counts it.
double char_width_units(char32_t c);

// Estimated width in pixels of `text` at `font_size` pixels.
inline double text_width_estimate(std::string_view text, double font_size) {
  return font_size * text_width_units(text);
}

// The width in pixels of `text` at `font_size` as the kit's sans-serif
// faces draw it, the wider of Arial and DejaVu Sans (what a page shows
// where Arial is missing): each printable ASCII character by its own
// advance (an "M" is 0.86 em, an "i" 0.28), "…" a whole em, the rest by the
// factors above. For the checks that keep a text
// inside its room (a legend name before the picture's edge), where the
// average of text_width_estimate would let a run of wide letters pass it.
double text_width_drawn(std::string_view text, double font_size);
// The factor of one character, as text_width_drawn counts it.
double char_width_drawn(char32_t c);

// Where a text meant to start at x stands so that it ends inside a picture
// `edge` pixels wide (as drawn, text_width_drawn): at x, start-anchored,
// while it fits; else end-anchored 2 px inside the edge.
struct TextStart {
  double x = 0.0;
  bool end_anchored = false;
};
TextStart start_within(double x, std::string_view text, double font_size, double edge);

// The text-anchor of a label centred on x in a picture `edge` pixels wide:
// "middle" while half its estimated width fits on both sides of x, else "end"
// where it would pass the right edge, "start" where it would pass the left.
std::string_view centred_anchor(double x, std::string_view text, double font_size, double edge);

}  // namespace zq::plot
