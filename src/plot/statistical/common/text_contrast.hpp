// Text colours chosen against the background they are read on, by the
// relative luminance and contrast ratio of WCAG 2.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

// The kit's one ink picker for text that carries data (values, labels,
// legend names, colour-bar values, shares): the colour the style asks for
// while it reaches `min_ratio` against what is really drawn behind the text,
// else that colour darkened or lightened (its hue kept) just as far as it
// takes, toward black or white, whichever gets there with the smaller step.
// A text drawn see-through (`opacity` below 1) is weighed as it shows, laid
// over its background. Black or white reaches 3:1 on every colour, so the
// answer always does.
inline constexpr double kDataTextContrast = 3.0;
uint32_t data_ink(uint32_t preferred, uint32_t background, double opacity = 1.0,
                  double min_ratio = kDataTextContrast);
// The ink against several backgrounds at once (a text that crosses a mark's
// edge onto the page): every one of them reaches `min_ratio` where one
// colour can; else the one that leaves the worst of them best.
uint32_t data_ink_over(uint32_t preferred, std::span<const uint32_t> backgrounds,
                       double min_ratio = kDataTextContrast);
// The colour `ink` shows at `opacity` over `background`.
uint32_t blend_over(uint32_t ink, double opacity, uint32_t background);

// The least size at which text that carries data is drawn.
inline constexpr double kMinDataTextSize = 8.0;
inline double data_text_size(double size) { return size < kMinDataTextSize ? kMinDataTextSize : size; }

// data_ink for the many texts of one page, remembered by (preferred,
// background): a page paints a few colours over and over.
class DataInk {
 public:
  explicit DataInk(double opacity = 1.0) : opacity_(opacity) {}
  uint32_t on(uint32_t preferred, uint32_t background) {
    const uint64_t key = (uint64_t{preferred} << 24 | background) + 1;  // 0: a slot not yet filled
    Slot& s = slots_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (s.key != key) s = {key, data_ink(preferred, background, opacity_)};
    return s.ink;
  }

 private:
  static constexpr int kSlotBits = 6;
  struct Slot {
    uint64_t key = 0;
    uint32_t ink = 0;
  };
  double opacity_;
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
