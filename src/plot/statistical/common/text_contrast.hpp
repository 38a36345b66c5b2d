// Text colours chosen against the background they are read on, by the
// relative luminance and contrast ratio of WCAG 2.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "plot/statistical/common/css_colour.hpp"

namespace zq::plot {

// What a chart page without a background of its own shows behind the chart.
inline constexpr uint32_t kDefaultPageBackground = 0xffffff;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relative_luminance(uint32_t rgb);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrast_ratio(uint32_t a, uint32_t b);

// Of two text colours, the one that contrasts more with `background`; a tie
// keeps `first`.
uint32_t text_colour_on(uint32_t background, uint32_t first, uint32_t second);

// Texts on marks (a tile, a sector): the style's own colour `kept` while
// it reads on `background` at `min_ratio` or more (3, the least for bold or
// large text), else whichever of the two contrasts more.
inline constexpr double kMarkTextContrast = 3.0;
uint32_t text_colour_kept_on(uint32_t background, uint32_t kept, uint32_t other,
                             double min_ratio = kMarkTextContrast);

// text_colour_kept_on(background, kept, other) for the many marks of one
// page, remembered by background: a page paints its tiles or sectors in a
// few colours, and weighing a pair of colours costs a dozen lookups and two
// divisions.
class MarkTextColour {
 public:
  MarkTextColour(uint32_t kept, uint32_t other) : kept_(kept), other_(other) {}
  uint32_t on(uint32_t background) {
    const uint64_t key = uint64_t{background} | uint64_t{1} << 32;  // 0: a slot not yet filled
    Slot& s = slots_[(background * 0x9E3779B1u) >> (32 - kSlotBits)];
    if (s.key != key) s = {key, text_colour_kept_on(background, kept_, other_)};
    return s.ink;
  }

 private:
  static constexpr int kSlotBits = 5;
  struct Slot {
    uint64_t key = 0;
    uint32_t ink = 0;
  };
  uint32_t kept_, other_;
  std::array<Slot, size_t{1} << kSlotBits> slots_{};
};

// The light and dark forms of the texts that sit on the page itself.
struct TextPair {
  uint32_t light, dark;
  uint32_t on(uint32_t background) const { return text_colour_on(background, light, dark); }
};
inline constexpr TextPair kTitleText{0xe2e8f0, 0x1a202c};
inline constexpr TextPair kLegendText{0xcbd5e1, 0x374151};
inline constexpr TextPair kCentreText{0xf1f5f9, 0x1a202c};

// The background that the page being written will stand on, as the chart
// builder chose it (the theme's, the call's own, the global one, else
// white): the kit's writers pick the texts that sit on the page against it,
// so that a background never leaves a title or a legend unreadable. Set
// for the length of one build by a PageBackgroundScope on the building
// thread.
uint32_t page_background();
class PageBackgroundScope {
 public:
  explicit PageBackgroundScope(uint32_t background);
  ~PageBackgroundScope();
  PageBackgroundScope(const PageBackgroundScope&) = delete;
  PageBackgroundScope& operator=(const PageBackgroundScope&) = delete;

 private:
  uint32_t saved_;
};
// The form of `pair` that reads on the page being written (remembered: a
// page asks for it once a text).
uint32_t page_ink(const TextPair& pair);

// "#rrggbb" held by value, for writers that take a colour as text.
struct InkText {
  char text[8];
  operator std::string_view() const { return {text, 7}; }
};
InkText ink_text(uint32_t rgb);

// Axis titles and other quiet texts on the page.
inline constexpr TextPair kAxisTitleText{0x9ca3af, 0x6b7280};

}  // namespace zq::plot
