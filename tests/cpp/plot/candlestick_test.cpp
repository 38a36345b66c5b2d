// The Heikin-Ashi transform and the NaN cases of the candle rules, which the
// Python layer cannot send.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/candlestick/common.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(CandlestickHeikinAshi, WorkedTable) {
  const std::vector<double> o{10, 11, 12.5, 12}, h{12, 13, 14, 12.5}, l{9, 10, 12, 10.5}, c{11, 12.5, 12, 11};
  const HeikinAshiSeries ha = candlestick_heikin_ashi(o, h, l, c);
  EXPECT_EQ(ha.open, (std::vector<double>{10.5, 10.5, 11.0625, 11.84375}));
  EXPECT_EQ(ha.high, (std::vector<double>{12, 13, 14, 12.5}));
  EXPECT_EQ(ha.low, (std::vector<double>{9, 10, 11.0625, 10.5}));
  EXPECT_EQ(ha.close, (std::vector<double>{10.5, 11.625, 12.625, 11.5}));
}

TEST(CandlestickHeikinAshi, ShortestListAndNaN) {
  // Lists of unequal length: the transform stops at the shortest one.
  const std::vector<double> o{1, 2, 3}, h{2, 3}, l{0, 1, 2}, c{1, 2, 3};
  EXPECT_EQ(candlestick_heikin_ashi(o, h, l, c).open.size(), 2u);
  EXPECT_TRUE(candlestick_heikin_ashi({}, {}, {}, {}).close.empty());
  // A NaN high gives the larger of the transformed open and close.
  const std::vector<double> o1{10}, h1{kNaN}, l1{9}, c1{12};
  const HeikinAshiSeries ha = candlestick_heikin_ashi(o1, h1, l1, c1);
  EXPECT_EQ(ha.open[0], 11.0);
  EXPECT_TRUE(std::isnan(ha.close[0]));
  EXPECT_EQ(ha.high[0], 11.0);
  EXPECT_EQ(ha.low[0], 9.0);
}

TEST(CandlestickSeries, NaNPricesAndScale) {
  const std::vector<std::string> labels{"a", "b"};
  const std::vector<double> o{kNaN, 5}, h{kNaN, 6}, l{1, 4}, c{2, kNaN};
  CandlestickOptions opt;
  opt.labels = labels;
  opt.open = o;
  opt.high = h;
  opt.low = l;
  opt.close = c;
  const auto s = candlestick_prepare(opt);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->price_min, 1 - 5 * 0.08);
  EXPECT_EQ(s->y(kNaN), s->margin_top);  // NaN on the top edge
  EXPECT_FALSE(candle_box(*s, 0).rising);  // NaN open: the down colour
  EXPECT_FALSE(candle_box(*s, 1).rising);
  // All prices NaN: a scale of one unit and no crash.
  const std::vector<double> nan2{kNaN, kNaN};
  opt.open = opt.high = opt.low = opt.close = nan2;
  const auto flat = candlestick_prepare(opt);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->price_span, 1.0);
  EXPECT_FALSE(render_candlestick_basic(opt).empty());
  // A canvas narrower than its margins: bodies 3 wide.
  opt.width = 40;
  EXPECT_EQ(candlestick_prepare(opt)->body_width, 3);
}
