/*
 * Checks the violin chart code step by step against worked results: grouping samples by label,
 * quartiles and bandwidth, the density curve, and the SVG shapes drawn from them. The drawing
 * calls append to the canvas's `out` string, so a test that draws twice either clears it in
 * between or expects the second text to follow the first. Many expectations are exact SVG text, so
 * a change in attribute order or number format fails them as surely as a change in geometry. The
 * last test covers how style words are parsed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"
#include "plot/statistical/violin/stats.hpp"

using namespace zq::plot;

namespace {

// Sets just the plot rectangle and leaves the other canvas fields at their defaults. Pixel rows
// grow downwards, so the low end of the value axis lies at top + height.
ChartCanvas canvas(int32_t left, int32_t top, int32_t width, int32_t height) {
  ChartCanvas c;
  c.plot_left = left;
  c.plot_top = top;
  c.plot_width = width;
  c.plot_height = height;
  return c;
}

// Draws around centre 100 with a half-width of 40 and a peak density of 1.0, so a density d
// reaches 40 * d pixels from the centre.
std::string outline(std::vector<double> d, ViolinSide side, int32_t top = 50, int32_t height = 300) {
  ChartCanvas c = canvas(60, top, 300, height);
  std::string out;
  violin_push_outline(out, c, 100, 40, side, d, 1.0);
  return out;
}

// The path climbs the right edge from the bottom row and comes back down the left one, which is
// why the top point appears twice. A lone density of 0.5 gives 100 + 20 and 100 - 20 on the bottom
// row, 100 + 300 = 400. A one-sided violin keeps both passes but holds the flat edge at x = 100.
TEST(ViolinOutline, WorkedOutlines) {
  EXPECT_EQ(outline({0.5}, ViolinSide::Both, 100), "M 120 400 L 80 400 Z");
  EXPECT_EQ(outline({0, 1, 0}, ViolinSide::Both), "M 100 350 L 140 200 L 100 50 L 100 50 L 60 200 L 100 350 Z");
  EXPECT_EQ(outline({0, 1, 0}, ViolinSide::Left), "M 100 350 L 100 200 L 100 50 L 100 50 L 60 200 L 100 350 Z");
  EXPECT_EQ(outline({0, 1, 0}, ViolinSide::Right), "M 100 350 L 140 200 L 100 50 L 100 50 L 100 200 L 100 350 Z");
}

TEST(ViolinOutline, BodyElementAndHorizontal) {
  ChartCanvas c = canvas(60, 50, 300, 300);
  const std::vector<double> d = {0, 1, 0};
  const HoverPair pairs[] = {{"N", 25.0}};
  violin_write_body(c, 100, 40, ViolinSide::Both, d, 0.0, 0x112233, 0.35, 1.5, 0, "x", pairs);
  EXPECT_EQ(c.out, "");  // no body for a maximum of 0
  violin_write_body(c, 100, 40, ViolinSide::Both, d, 1.0, 0x112233, 0.35, 1.5, 3, "a\"b", pairs);
  EXPECT_EQ(c.out,
            "<path data-idx=\"3\" data-lbl=\"a&quot;b\" data-kv-N=\"25.00\" d=\"M 100 350 L 140 200 L 100 50 L 100 "
            "50 L 60 200 L 100 350 Z\" fill=\"#112233\" fill-opacity=\"0.35\" stroke=\"#112233\" "
            "stroke-width=\"1.50\"/>");
  // The body is appended to `out`, so the upright path has to go before the lying one is compared
  // whole.
  c.out.clear();
  // Lying, the same body turned: along the plot's width from its left edge.
  violin_write_body(c, 200, 40, ViolinSide::Both, d, 1.0, 0x112233, 0.35, 1.5, 0, "h", {}, {}, kLying);
  EXPECT_EQ(c.out,
            "<path data-idx=\"0\" data-lbl=\"h\" d=\"M 60 200 L 210 240 L 360 200 L 360 200 L 210 160 L 60 200 Z\" "
            "fill=\"#112233\" fill-opacity=\"0.35\" stroke=\"#112233\" stroke-width=\"1.50\"/>");
}

// With 0 to 10 on 300 pixels, quartiles 2.5 and 7.5 fall on rows 350 - 75 = 275 and 350 - 225 =
// 125, hence a box 150 high. The box is 14 wide for a violin width of 42, centred on 100, so it
// starts at 93.
TEST(ViolinInnerBox, WidthsAndRows) {
  ChartCanvas c = canvas(60, 50, 300, 300);
  ViolinGroupSummary g = violin_sort_group_values("g", {0, 2.5, 5, 7.5, 10});
  violin_write_inner_box(c, 100, 42, g, {0, 10, 10});
  EXPECT_EQ(c.out,
            "<rect x=\"93\" y=\"125\" width=\"14\" height=\"150\" fill=\"#1a202c\" fill-opacity=\"0.85\" rx=\"2\"/>"
            "<line x1=\"100\" y1=\"350\" x2=\"100\" y2=\"50\" stroke=\"#1a202c\" stroke-width=\"1\" "
            "stroke-opacity=\"0.55\"/><circle cx=\"100\" cy=\"200\" r=\"2.6\" fill=\"#fff\"/>");
  c.out.clear();
  // One sample has equal quartiles and a narrow violin: the box still gets a height of 2 and a
  // width of 6, so it stays visible.
  violin_write_inner_box(c, 100, 16, violin_sort_group_values("one", {5}), {0, 10, 10});
  EXPECT_NE(c.out.find("<rect x=\"97\" y=\"200\" width=\"6\" height=\"2\""), std::string::npos);
}

// Values 0 and 10 interpolate to 2.5, 5 and 7.5, drawn in that order at rows 275, 200 and 125. The
// lines run the full 100 - 40 to 100 + 40 without following the density, and the median is twice
// as thick and fully opaque.
TEST(ViolinQuartileLines, ThreeDashedLines) {
  ChartCanvas c = canvas(60, 50, 300, 300);
  violin_write_quartile_lines(c, 100, 40, violin_sort_group_values("g", {0, 10}), {0, 10, 10}, 0xabcdef);
  EXPECT_EQ(c.out,
            "<line x1=\"60\" y1=\"275\" x2=\"140\" y2=\"275\" stroke=\"#abcdef\" stroke-width=\"1.20\" "
            "stroke-opacity=\"0.70\" stroke-dasharray=\"4 3\"/>"
            "<line x1=\"60\" y1=\"200\" x2=\"140\" y2=\"200\" stroke=\"#abcdef\" stroke-width=\"2.40\" "
            "stroke-opacity=\"1.00\" stroke-dasharray=\"4 3\"/>"
            "<line x1=\"60\" y1=\"125\" x2=\"140\" y2=\"125\" stroke=\"#abcdef\" stroke-width=\"1.20\" "
            "stroke-opacity=\"0.70\" stroke-dasharray=\"4 3\"/>");
}

TEST(ViolinStats, QuartilesFloorsAndFactor) {
  const ViolinGroupSummary g = violin_sort_group_values("g", {4, 1, 3, 2});
  EXPECT_DOUBLE_EQ(g.q1, 1.75);
  EXPECT_DOUBLE_EQ(g.median, 2.5);
  EXPECT_DOUBLE_EQ(g.q3, 3.25);
  EXPECT_DOUBLE_EQ(g.mean, 2.5);
  EXPECT_EQ(g.values, (std::vector<double>{4, 1, 3, 2}));
  struct Case {
    std::vector<double> s;
    double factor, expected;
  };
  // sd = sqrt(1.25) = 1.1180 just below IQR / 1.34 = 1.1194.
  const double rule = std::pow(4.0, -0.2) * (0.9 * std::sqrt(1.25));
  // The deviation divides by n, not n - 1. With n - 1 it would be 1.291, above IQR / 1.34, and the
  // other spread would be chosen.
  const Case cases[] = {
      {{5}, 3.0, 1.0},                          // one sample: 1.0 whatever the factor
      {{2, 2, 2}, 1.0, 1e-6},                   // all equal: the floors
      {{1, 2, 3, 4}, 1.0, rule},            // the smaller spread
      {{1, 2, 3, 4}, 0.0, rule * 0.05},     // factor 0 acts as 0.05
      {{1, 2, 3, 4}, -2.0, rule * 0.05},
      {{1, 2, 3, 4}, std::numeric_limits<double>::quiet_NaN(), rule * 0.05},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(violin_bandwidth_silverman(c.s, c.factor), c.expected);
}

// Both quartiles are 1, so the IQR is 0. Taking the smaller spread blindly would give a bandwidth
// of 0, so the deviation is used alone.
TEST(ViolinStats, ZeroIqrTakesTheDeviation) {
  const std::vector<double> s = {1, 1, 1, 1, 1, 1, 10};
  const double mean = 16.0 / 7.0;
  double ss = 6 * (1 - mean) * (1 - mean) + (10 - mean) * (10 - mean);
  const double sd = std::sqrt(ss / 7);
  EXPECT_DOUBLE_EQ(violin_bandwidth_silverman(s, 1.0), std::pow(7.0, -0.2) * 0.9 * sd);
}

// Labels match byte for byte, so "A" and "a " are groups apart from "a", and groups come in order
// of first appearance. NaN and infinity are dropped before a group counts as present.
TEST(ViolinStats, GroupingAndOrder) {
  const std::vector<std::string> labels = {"a", "b", "a", "A", "a ", "c", "d"};
  const std::vector<double> values = {1, 2, 3, 4, 5, std::nan(""), INFINITY};
  const auto groups = violin_group_by_category(labels, values);
  ASSERT_EQ(groups.size(), 4u);  // "c" and "d" hold no finite value
  EXPECT_EQ(groups[0].name, "a");
  EXPECT_EQ(groups[0].values, (std::vector<double>{1, 3}));
  EXPECT_EQ(groups[2].name, "A");
  EXPECT_EQ(groups[3].name, "a ");
  const std::vector<std::string> l2 = {"x", "y", "z", "y", "z"};
  const std::vector<double> v2 = {3, 5, 5, 5, 5};
  auto desc = violin_group_summary(violin_group_by_category(l2, v2), "desc");
  // `source` maps each sorted place back to the input group. "y" and "z" tie at 5 and keep their
  // input order ahead of "x" at 3, so the sort has to be stable.
  EXPECT_EQ(desc.source, (std::vector<size_t>{1, 2, 0}));
  auto keep = violin_group_summary(violin_group_by_category(l2, v2), "Desc");
  // The order word is case-sensitive: "Desc" leaves the groups as they came.
  EXPECT_EQ(keep.source, (std::vector<size_t>{0, 1, 2}));
}

TEST(ViolinStats, CurveMatchesTheFullSum) {
  std::vector<double> s;
  for (int i = 0; i < 300; ++i) s.push_back(std::sin(i * 0.37) * 20 + i * 0.05);
  // The reference loop adds terms in ascending sample order. Floating-point sums depend on that
  // order, so the exact comparison below needs sorted samples.
  std::sort(s.begin(), s.end());
  const double h = 0.8, lo = -25, span = 60;
  const auto d = violin_kde_curve(lo, span, 32, h, s);
  ASSERT_EQ(d.size(), 33u);
  for (int i = 0; i <= 32; ++i) {
    const double x = (i / 32.0) * span + lo;
    double acc = 0.0;
    for (double v : s) {
      const double u = (x - v) / h;
      // The kernel is cut off at four bandwidths, here 3.2 to either side of x, with the bound
      // itself excluded. The sum isn't divided by the sample count, so the curve is a relative
      // height and not a density of area 1.
      if (u * u < 16.0) acc += 0.3989422804014327 / h * std::exp(-0.5 * u * u);
    }
    EXPECT_EQ(d[i], acc) << i;  // same terms in the same order: same bits
  }
  // A bandwidth of 0 yields a flat curve of 32 + 1 zeros and no division by zero.
  EXPECT_EQ(violin_kde_curve(-5, 10, 32, 0.0, s), std::vector<double>(33, 0.0));
}

// Hues are spaced 320 / count degrees apart from red: two groups get 0 and 160, four get 0, 80,
// 160 and 240. Stopping short of 360 keeps the last colour from coming back close to the first.
TEST(ViolinRainbow, ColoursByCount) {
  const std::vector<std::vector<uint32_t>> expected = {
      {0xea4141},
      {0xea4141, 0x41eab2},
      {0xea4141, 0x67ea41, 0x418cea},
      {0xea4141, 0xb2ea41, 0x41eab2, 0x4141ea},
      {0xea4141, 0xead741, 0x67ea41, 0x41eab2, 0x418cea, 0x8c41ea},
      {0xea4141, 0xea9b41, 0xdfea41, 0x85ea41, 0x41ea58, 0x41eab2, 0x41c8ea, 0x416eea, 0x6e41ea, 0xc841ea},
  };
  for (const auto& row : expected)
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(violin_rainbow_color(i, row.size()), row[i]) << row.size();
}

TEST(ViolinJitter, FromStateOne) {
  ChartCanvas c = canvas(0, 0, 100, 100);
  uint64_t state = 1;
  ViolinGroupSummary g = violin_sort_group_values("g", {50, 50, 50});
  // Offsets 2u * m with m = 0.55 * 200 = 110: u = -0.49999999994, -0.43749612429, 0.10593439252.
  violin_write_jittered_points(c, 500, 200, g, {0, 100, 100}, 0x123456, 1.0, state);
  // The offset is cut towards zero before it is added to the centre: -109.99999999 becomes -109,
  // so the circle is at 391 and not 390. The second, -96.249, becomes -96 and gives 404.
  EXPECT_NE(c.out.find("<circle cx=\"391\" cy=\"50\" r=\"1.8\" fill=\"#123456\" fill-opacity=\"0.6\"/>"
                       "<circle cx=\"404\""),
            std::string::npos);
  // The third offset, 2 * 0.10593439252 * 110 = 23.3, is cut to 23.
  EXPECT_NE(c.out.find("<circle cx=\"523\""), std::string::npos);
}

}  // namespace

#include "plot/statistical/violin/variant.hpp"

namespace {

TEST(ViolinVariant, WordsAndNearMisses) {
  // The row index is the style's enum value, so the rows must stay in enum order, and a new style
  // needs its own row and a higher count here and in the loop.
  const char* rows[13][4] = {
      {"kde", "basic", "simple", "density"},         {"box", "with_box", "vertical", "default"},
      {"iqr", "lines", "quartile", "quartiles"},     {"mean", "average", "meanline", "with_mean"},
      {"raw", "points", "with_points", "all_points"}, {"strip", "swarm", "jitter", "stripplot"},
      {"h", "horiz", "rotated", "horizontal"},       {"split", "paired", "mirror", "back_to_back"},
      {"half", "single", "one_sided", "asymmetric"}, {"rainbow", "gradient", "spectrum", "colorful"},
      {"warm", "fire", "ember", "aurora"},           {"neon", "dark", "deluxe", "premium"},
      {"glass", "prism", "crystal", "transparent"},
  };
  for (int style = 0; style < 13; ++style)
    for (const char* word : rows[style]) {
      EXPECT_EQ(static_cast<int>(violin_parse_variant(word)), style) << word;
      std::string w = word;
      // Unknown words fall back to Box, so a near miss of a Box word would give Box either way and
      // prove nothing.
      if (style == 1) continue;
      EXPECT_EQ(violin_parse_variant(w + " "), ViolinStyle::Box) << word;
      // Subtracting 32 turns a lower-case ASCII letter into its capital, so the words in the table
      // must start with one.
      w[0] = static_cast<char>(w[0] - 32);
      EXPECT_EQ(violin_parse_variant(w), ViolinStyle::Box) << word;
    }
  EXPECT_EQ(violin_parse_variant(""), ViolinStyle::Box);
  EXPECT_EQ(violin_parse_variant("back_to_back_"), ViolinStyle::Box);
}

}  // namespace
