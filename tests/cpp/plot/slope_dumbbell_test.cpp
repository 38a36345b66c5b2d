/*
 * Checks how slope and dumbbell charts rank, order, scale and place their rows, above all when
 * some values are NaN. The layout results are read directly, and the dumbbell pages are also
 * searched for exact SVG attributes. The last test holds the slope charts' quicker label spreading
 * to the results of the general one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/statistical/common/label_spread.hpp"
#include "plot/statistical/dumbbell/common.hpp"
#include "plot/statistical/slope/common.hpp"

using namespace zq::plot;

TEST(SlopeRanks, LargestFirstTiesInOrderNaNLast) {
  const double nan = std::nan("");
  // Ranks come back in input order with 1 for the largest, so 5 is second and 9 is first.
  EXPECT_EQ(slope_value_ranks(std::vector<double>{5, 9}), (std::vector<uint32_t>{2, 1}));
  // Equal values do not share a rank: the earlier 5 takes 1 and the later one 2.
  EXPECT_EQ(slope_value_ranks(std::vector<double>{5, 5, 1}), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(slope_value_ranks(std::vector<double>{nan, 1, 2}), (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_TRUE(slope_value_ranks({}).empty());
}

TEST(SlopeLayoutTest, NaNSkippedInTheRangeAndDrawnAtTheTop) {
  const std::vector<std::string> labels{"a", "b"};
  const std::vector<double> left{1, std::nan("")}, right{3, 2};
  SlopeOptions o;
  o.labels = labels;
  o.left_values = left;
  o.right_values = right;
  o.sort_order = "desc";
  // The numbers left after skipping NaN are 1, 3 and 2, so min is 1 and span is 3 - 1 = 2.
  const auto l = slope_compute_layout(o);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->labels, (std::vector<std::string>{"a", "b"}));  // NaN sorts last
  EXPECT_EQ(l->min, 1);
  EXPECT_EQ(l->span, 2);
  EXPECT_EQ(l->y(std::nan("")), 56);
  // Row "b" has NaN on its left side and still resolves to a definite colour, the falling one.
  EXPECT_EQ(l->direction_colour(1), kSlopeFall);
  // Every value NaN: the band is still finite.
  const std::vector<double> nans{std::nan(""), std::nan("")};
  o.left_values = nans;
  o.right_values = nans;
  EXPECT_EQ(slope_compute_layout(o)->min, 0);
}

TEST(DumbbellRowsTest, RangeSkipsNaNAndNaNLandsOnThePlotLeft) {
  const std::vector<std::string> labels{"a", "b", "c"};
  const std::vector<double> start{std::nan(""), 40, 10}, end{30, std::nan(""), 20};
  DumbbellOptions o;
  o.labels = labels;
  o.start_values = start;
  o.end_values = end;
  o.sort_order = "asc";
  const auto rows = dumbbell_order_rows(o);
  ASSERT_TRUE(rows);
  // The start values 10, 40, NaN give this order. Sorting by the end values would put "a" (30)
  // before "b" (NaN).
  EXPECT_EQ(rows->labels, (std::vector<std::string>{"c", "b", "a"}));
  // The range begins at 0 although the smallest number in the data is 10.
  EXPECT_EQ(rows->min, 0);
  EXPECT_EQ(rows->max, 40);
  const std::string page = dumbbell_render_basic(o);
  // "a" is row 2 and its start mark has index 4, two indices to a row. The NaN start is written as
  // 0.00 and drawn at x 132.
  EXPECT_NE(page.find("data-idx=\"4\" data-series=\"0\" data-y=\"0.00\" data-lbl=\"a (Start)\" cx=\"132\""),
            std::string::npos);
  const std::string delta = dumbbell_render_delta(o);
  EXPECT_NE(delta.find("<rect x=\"132\" y=\"375\" width=\"636\" height=\"8\" rx=\"4\" fill=\"#ef4444\""),
            std::string::npos);
}

// Rows that already stand apart skip the spreading pass: the rows given
// must be the ones the full pass gives, apart, touching, crowded or not.
TEST(SlopeSpread, ShortcutPlacesAsTheFullPass) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::vector<std::vector<double>> cases{
      {},
      {50},
      {40, 60, 20},
      {40, 50, 60},           // exactly a gap apart
      {40, 49.999, 60},       // a hair closer
      {40, 40},               // equal
      {40, nan, 60},
      {40, inf, 60},
      {30, 60, 30.5, 90, 80}, // some apart, some not
      {10, 200},              // one outside the band
      {30, 400},
      {30.25, 41.5, 52.75},
  };
  for (const auto& wanted : cases) {
    // The gap is 10 and the band runs from 30 to 300. The results must be equal to the last bit,
    // not just close.
    const std::vector<double> full = spread_labels(wanted, 10, 30, 300);
    const std::vector<double> fast = slope_spread_labels(wanted, 10, 30, 300);
    ASSERT_EQ(full.size(), fast.size());
    for (size_t i = 0; i < full.size(); ++i) {
      // NaN never equals itself, so matching NaN results need their own check.
      if (std::isnan(full[i])) EXPECT_TRUE(std::isnan(fast[i]));
      else EXPECT_EQ(full[i], fast[i]);
    }
  }
  // A range that cannot hold them, and a long run of rows.
  std::vector<double> many;
  // The last row wants 30 + 11 * 79 = 899, while a band 270 high holds only 28 labels at a gap of
  // 10.
  for (int i = 0; i < 80; ++i) many.push_back(30 + 11.0 * i);
  EXPECT_EQ(slope_spread_labels(many, 10, 30, 300), spread_labels(many, 10, 30, 300));
  const std::vector<double> few{40, 60};
  // This band is 5 high, less than a single gap, so two labels cannot both fit at full distance.
  EXPECT_EQ(slope_spread_labels(few, 10, 45, 50), spread_labels(few, 10, 45, 50));
}
