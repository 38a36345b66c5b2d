#include "plot/statistical/common/label_spread.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/common/value_text.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every drawn place inside [lo, hi] and the drawn ones, top to bottom, at
// least `gap` apart.
void expect_apart(const std::vector<double>& at, double gap, double lo, double hi) {
  std::vector<double> drawn;
  for (double y : at)
    if (!std::isnan(y)) drawn.push_back(y);
  std::sort(drawn.begin(), drawn.end());
  for (size_t k = 0; k < drawn.size(); ++k) {
    EXPECT_GE(drawn[k], lo - 1e-9);
    EXPECT_LE(drawn[k], hi + 1e-9);
    if (k > 0) EXPECT_GE(drawn[k] - drawn[k - 1], gap - 1e-9);
  }
}

}  // namespace

TEST(LabelSpread, TextsApartKeepTheirPlaces) {
  const std::vector<double> wanted = {300, 100, 200.5};
  EXPECT_EQ(spread_labels(wanted, 11, 50, 470), wanted);
}

TEST(LabelSpread, EqualWishesSpreadAroundThem) {
  // Six texts at one value: a block of six centred on it.
  const std::vector<double> at = spread_labels(std::vector<double>(6, 200.0), 10, 50, 470);
  expect_apart(at, 10, 50, 470);
  EXPECT_DOUBLE_EQ(at[0], 175);  // input order kept inside the block
  EXPECT_DOUBLE_EQ(at[5], 225);
}

TEST(LabelSpread, BlocksMergeAndStayInside) {
  // Crowded at the bottom edge: pushed up, never below hi.
  const std::vector<double> wanted = {465, 468, 470, 300, 301};
  const std::vector<double> at = spread_labels(wanted, 11, 56, 470);
  expect_apart(at, 11, 56, 470);
  EXPECT_DOUBLE_EQ(at[2], 470);
  EXPECT_DOUBLE_EQ(at[1], 459);
  EXPECT_DOUBLE_EQ(at[0], 448);
  EXPECT_NEAR(at[3] + at[4], 601, 1e-9);  // the pair stays centred on its wishes
}

TEST(LabelSpread, NoRoomThinsAtTheMarks) {
  std::vector<double> wanted;
  for (int i = 0; i < 200; ++i) wanted.push_back(56 + i * 2.0);
  const std::vector<double> at = spread_labels(wanted, 11, 56, 454);
  expect_apart(at, 11, 56, 454);
  size_t drawn = 0;
  for (size_t i = 0; i < at.size(); ++i)
    if (!std::isnan(at[i])) {
      ++drawn;
      EXPECT_EQ(at[i], wanted[i]);
    }
  EXPECT_EQ(drawn, 34u);
}

TEST(LabelSpread, NaNWishesAreLeftOut) {
  const std::vector<double> at = spread_labels(std::vector<double>{kNaN, 100, 100}, 10, 0, 500);
  EXPECT_TRUE(std::isnan(at[0]));
  EXPECT_DOUBLE_EQ(at[1], 95);
  EXPECT_DOUBLE_EQ(at[2], 105);
  EXPECT_TRUE(spread_labels(std::vector<double>{}, 10, 0, 1).empty());
}

TEST(ValueText, TwoDecimalsWhileEveryValueReadsInThem) {
  auto text = [](const ValueTextForm& f, double v) {
    std::string s;
    f.write(s, v);
    return s;
  };
  const ValueTextForm plain = value_text_form(std::vector<double>{0.0, -3.456, 999999.0, 0.01});
  EXPECT_TRUE(plain.fixed2);
  EXPECT_EQ(text(plain, -3.456), "-3.46");
  const ValueTextForm big = value_text_form(std::vector<double>{12.0, 1.2e9});
  EXPECT_FALSE(big.fixed2);
  EXPECT_EQ(text(big, 1.2e9), "1.2B");
  EXPECT_EQ(text(big, 12.0), "12");
  const ValueTextForm tiny = value_text_form(std::vector<double>{1.2e-6, 3.4e-6});
  EXPECT_EQ(text(tiny, 2.43e-6), "2.43e-6");
  std::string data;
  tiny.write_data(data, 1.2e-6);
  EXPECT_EQ(data, "1.2e-6");
  EXPECT_TRUE(fixed2_reads(kNaN));
  EXPECT_FALSE(fixed2_reads(0.004));
  // put writes into a buffer what write appends.
  for (const ValueTextForm& f : {plain, big, tiny})
    for (double v : {0.0, -3.456, 1.2e9, 2.43e-6, -1e300, kNaN}) {
      char buf[ValueTextForm::kRoom];
      EXPECT_EQ(std::string(buf, f.put(buf, v)), text(f, v)) << v;
    }
}

TEST(TextBoxes, TheFirstTextWinsAndTouchingIsAllowed) {
  TextBoxes taken;
  EXPECT_TRUE(taken.take({100, 100, 160, 110}));
  EXPECT_FALSE(taken.take({150, 105, 200, 115}));  // covers the first
  EXPECT_TRUE(taken.take({160, 100, 220, 110}));   // touches it only
  EXPECT_TRUE(taken.take({100, 110, 160, 120}));   // the line below
  EXPECT_FALSE(taken.take({kNaN, 0, 1, 1}));
  // A huge box is seen by later small ones, and sees earlier ones.
  EXPECT_FALSE(taken.take({-1e9, -1e9, 1e9, 1e9}));
  TextBoxes other;
  EXPECT_TRUE(other.take({-1e9, 500, 1e9, 510}));
  EXPECT_FALSE(other.take({0, 505, 10, 515}));
  EXPECT_TRUE(other.take({0, 520, 10, 530}));
}

TEST(LabelSpread, RunsThatWouldDriftOntoOtherMarksAreThinned) {
  // Forty rows 10.6 px apart with texts 11 px high: spread as one block, the
  // last texts would stand beside the marks of the rows above them.
  std::vector<double> wanted;
  for (int i = 0; i < 40; ++i) wanted.push_back(56 + i * 10.6);
  const std::vector<double> at = spread_labels(wanted, 11, 56, 486);
  expect_apart(at, 11, 56, 486);
  for (size_t i = 0; i < at.size(); ++i) {
    if (i % 2) EXPECT_TRUE(std::isnan(at[i])) << i;
    else EXPECT_EQ(at[i], wanted[i]) << i;
  }
  // Texts 10 px high fit each at its mark.
  EXPECT_EQ(spread_labels(wanted, 10, 56, 486), wanted);
}
