#include "plot/statistical/common/text_contrast.hpp"

#include <gtest/gtest.h>

namespace {

using namespace zq::plot;

TEST(TextContrast, ReadsEveryCssColourForm) {
  struct Case {
    const char* css;
    uint32_t rgb;
  };
  // Translucent colours are weighed as laid over white, what a page shows behind them.
  for (const Case& c : std::initializer_list<Case>{
           {"#0a0f1c", 0x0a0f1c}, {" #FFF ", 0xffffff}, {"#1a2", 0x11aa22}, {"#000f", 0x000000},
           {"#00000000", 0xffffff}, {"#ff000080", 0xff7f7f}, {"rgb(13, 17, 23)", 0x0d1117},
           {"rgba(255,0,0,0.5)", 0xff8080}, {"RGB(0 0 255 / 100%)", 0x0000ff}, {"rgb(100%, 0%, 0%)", 0xff0000},
           {"rgb(1,2,300)", 0x0102ff}, {"navy", 0x000080}, {"WHITE", 0xffffff}, {"Ivory", 0xfffff0},
           {"rebeccapurple", 0x663399}, {"aliceblue", 0xf0f8ff}, {"yellowgreen", 0x9acd32},
           {"hsl(0, 100%, 50%)", 0xff0000}, {"hsl(120deg 100% 25%)", 0x008000}, {"hsla(240, 100%, 50%, 1)", 0x0000ff},
           {"hsl(0.5turn, 100%, 50%)", 0x00ffff}, {"hsl(0, 0%, 7%)", 0x121212}})
    EXPECT_EQ(css_colour(c.css), c.rgb) << c.css;
  for (const char* other : {"", "transparent", "currentColor", "navyblue", "#12345", "#12345g", "rgb(1,2)",
                            "linear-gradient(#000,#fff)", "rgb(1,2,3,4,5)", "rgb(a,b,c)", "hsl(0,100%)", "#"})
    EXPECT_FALSE(css_colour(other).has_value()) << other;
}

TEST(TextContrast, RatiosAndPicks) {
  EXPECT_NEAR(contrast_ratio(0x000000, 0xffffff), 21.0, 1e-9);
  EXPECT_NEAR(contrast_ratio(0x777777, 0x777777), 1.0, 1e-12);
  EXPECT_NEAR(contrast_ratio(0xe2e8f0, 0xffffff), 1.23, 0.01);  // the old pie title on a white page
  // The light form on dark pages, the dark one on light pages; a tie keeps the first.
  EXPECT_EQ(kTitleText.on(kDefaultPageBackground), 0x1a202cu);
  EXPECT_EQ(kTitleText.on(0x0d1117), 0xe2e8f0u);
  EXPECT_EQ(kLegendText.on(0xf8fafc), 0x374151u);
  EXPECT_EQ(kLegendText.on(0x060d1c), 0xcbd5e1u);
  EXPECT_EQ(text_colour_on(0x808080, 0x123456, 0x123456), 0x123456u);
}

TEST(TextContrast, MarkTextsKeepTheirColourWhileItReads) {
  // White stays on indigo (4.47) and rose (3.67); amber (2.15) and emerald
  // (2.54) take the dark text, which reads better there.
  EXPECT_EQ(text_colour_kept_on(0x6366f1, 0xffffff, 0x1f2937), 0xffffffu);
  EXPECT_EQ(text_colour_kept_on(0xf43f5e, 0xffffff, 0x1f2937), 0xffffffu);
  EXPECT_EQ(text_colour_kept_on(0xf59e0b, 0xffffff, 0x1f2937), 0x1f2937u);
  EXPECT_EQ(text_colour_kept_on(0x10b981, 0xffffff, 0x1f2937), 0x1f2937u);
  // Below the ratio but still the better of the two: kept.
  EXPECT_EQ(text_colour_kept_on(0x808080, 0xffffff, 0x7f7f7f), 0xffffffu);
  EXPECT_EQ(text_colour_kept_on(0xffffff, 0x1f2937, 0xffffff, 21.5), 0x1f2937u);
}

TEST(TextContrast, RememberedMarkColoursAnswerAsWeighedOnes) {
  // Many backgrounds, each asked twice in turn, so that slots are reused
  // and backgrounds that share a slot replace each other.
  MarkTextColour light(0xffffff, 0x1f2937), dark(0x1f2937, 0xffffff);
  for (int round = 0; round < 2; ++round)
    for (uint32_t k = 0; k < 4096; ++k) {
      const uint32_t bg = (k * 2654435761u) & 0xffffff;
      ASSERT_EQ(light.on(bg), text_colour_kept_on(bg, 0xffffff, 0x1f2937)) << std::hex << bg;
      ASSERT_EQ(dark.on(bg), text_colour_kept_on(bg, 0x1f2937, 0xffffff)) << std::hex << bg;
    }
  // Black (0) is a colour like any other, not an empty slot.
  EXPECT_EQ(MarkTextColour(0x1f2937, 0xffffff).on(0), 0xffffffu);
}

// The one ink picker for data text: the style's colour while it reads at
// 3:1 on what is behind it, else the same hue darkened or lightened just
// enough; see-through text weighed as it shows.
TEST(TextContrast, DataInkReachesThreeToOneKeepingTheHue) {
  struct Case {
    uint32_t preferred, background;
    double opacity;
  };
  for (const Case& c : std::initializer_list<Case>{{0x22c55e, 0xffffff, 1.0},   // a green value on white
                                                   {0x374151, 0x1a1a2e, 1.0},   // dark grey on navy
                                                   {0xffffff, 0xf43f5e, 0.78},  // white share on red, faded
                                                   {0xfde68a, 0xffffff, 1.0},   // the lightest word
                                                   {0x777777, 0x777777, 1.0},   // on its own colour
                                                   {0xffffff, 0x000000, 1.0}}) {
    const uint32_t ink = data_ink(c.preferred, c.background, c.opacity);
    EXPECT_GE(contrast_ratio(blend_over(ink, c.opacity, c.background), c.background), 3.0) << std::hex << c.preferred;
    if (contrast_ratio(blend_over(c.preferred, c.opacity, c.background), c.background) >= 3.0) {
      EXPECT_EQ(ink, c.preferred);
      continue;
    }
    // Not past what it takes: a step less would not read.
    EXPECT_LT(contrast_ratio(blend_over(ink, c.opacity, c.background), c.background), 3.6) << std::hex << ink;
  }
  // The green stays green.
  const uint32_t green = data_ink(0x22c55e, 0xffffff);
  EXPECT_GT(green >> 8 & 0xff, green >> 16 & 0xff);
  EXPECT_GT(green >> 8 & 0xff, green & 0xff);
  // Over two backgrounds at once, both read where one colour can.
  const uint32_t both[] = {0xffffff, 0xf43f5e};
  const uint32_t ink = data_ink_over(0xffffff, both);
  for (uint32_t b : both) EXPECT_GE(contrast_ratio(ink, b), 3.0);
  EXPECT_EQ(data_text_size(7), 8.0);
  EXPECT_EQ(data_text_size(11), 11.0);
  DataInk cache;
  EXPECT_EQ(cache.on(0x22c55e, 0xffffff), green);
  EXPECT_EQ(cache.on(0x22c55e, 0xffffff), green);
}

}  // namespace

namespace {

TEST(TextContrast, PageBackgroundHoldsForOneBuildAndIsRestored) {
  using namespace zq::plot;
  EXPECT_EQ(page_background(), kDefaultPageBackground);
  EXPECT_EQ(page_ink(kTitleText), kTitleText.dark);
  {
    const PageBackgroundScope outer(0x111111);
    EXPECT_EQ(page_ink(kTitleText), kTitleText.light);
    EXPECT_EQ(page_ink(kLegendText), kLegendText.light);
    {
      const PageBackgroundScope inner(0xfffff0);
      EXPECT_EQ(page_ink(kLegendText), kLegendText.dark);
    }
    EXPECT_EQ(page_background(), 0x111111u);
  }
  EXPECT_EQ(page_background(), kDefaultPageBackground);
  EXPECT_EQ(std::string_view(ink_text(0x0a1b2c)), "#0a1b2c");
}

}  // namespace
