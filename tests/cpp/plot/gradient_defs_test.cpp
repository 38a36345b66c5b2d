/*
 * Pins the colour mixing and the SVG gradient text shared by the statistical plots. Colours are
 * checked as exact integers, so a change in rounding shows up, and gradients as whole strings, so
 * attribute order counts too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plot/statistical/common/gradient_defs.hpp"

using namespace zq::plot;

TEST(GradientDefs, MixTowardWhiteTable) {
  struct Case {
    uint32_t base;
    double t;
    uint32_t want;
  };
  // Deluxe light (55 %), prism middle (35 %) and top (70 %).
  const Case cases[] = {
      {0x06b6d4, 0.55, 0x8fdeec}, {0x6366f1, 0.55, 0xb9baf9}, {0x000000, 0.55, 0x8c8c8c},
      {0x000000, 0.35, 0x595959}, {0x000000, 0.70, 0xb3b3b3}, {0xf43f5e, 0.35, 0xf88296},
      {0xf43f5e, 0.70, 0xfcc5cf}, {0xff06b6d4, 0.55, 0x8fdeec},  // high bits ignored
      {0xffffff, 0.55, 0xffffff},
  };
  // Channels round to nearest: black at 0.70 gives 178.5, which becomes 179, or b3.
  for (const Case& c : cases) EXPECT_EQ(mix_toward_white(c.base, c.t), c.want) << std::hex << c.base << " " << c.t;
}

TEST(GradientDefs, MixColoursTowardLight) {
  // Deluxe middle: 60 % of the way from the base to its light colour.
  const struct {
    uint32_t base, want;
  } cases[] = {{0x06b6d4, 0x58cee2}, {0x6366f1, 0x9798f6}, {0x000000, 0x545454}};
  // Black has the light colour 8c, or 140; 60 % of that is 84, or 54.
  for (const auto& c : cases) EXPECT_EQ(mix_colours(c.base, mix_toward_white(c.base, 0.55), 0.6), c.want);
  // Any fraction stays a colour.
  EXPECT_EQ(mix_colours(0x808080, 0xffffff, 5.0), 0xffffffu);
  // The fraction is not limited beforehand here: each channel would fall far below zero and stops
  // at 0.
  EXPECT_EQ(mix_colours(0x808080, 0xffffff, -5.0), 0x000000u);
}

TEST(GradientDefs, LinearGradientElement) {
  std::string out;
  const GradientStop stops[] = {{"0", 0x06b6d4, "0.9"}, {"1", 0xffffff, "1"}};
  svg_write_linear_gradient(out, "dlxg", 3, GradientDirection::Up, stops);
  EXPECT_EQ(out,
            "<linearGradient id=\"dlxg3\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\"><stop offset=\"0\" "
            "stop-color=\"#06b6d4\" stop-opacity=\"0.9\"/><stop offset=\"1\" stop-color=\"#ffffff\" "
            "stop-opacity=\"1\"/></linearGradient>");
  out.clear();
  // The id is the prefix followed by the number, and an empty stop list still writes both the
  // opening and the closing tag.
  svg_write_linear_gradient(out, "g", 0, GradientDirection::Right, {});
  EXPECT_EQ(out, "<linearGradient id=\"g0\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"></linearGradient>");
}
