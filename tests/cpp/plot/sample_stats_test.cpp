/*
 * Checks that means, deviations, interpolation and box statistics stay finite and accurate for
 * values so large that a plain sum or difference would overflow. Ordinary data must still give
 * exactly the result of plain arithmetic. In the table-driven test the computed mean is passed on
 * to the deviation, so an error in the first shows up in both.
 */
#include "plot/statistical/common/sample_stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/statistical/boxplot/stats.hpp"

using namespace zq::plot;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

struct MeanCase {
  std::vector<double> values;
  double mean;
  double deviation;  // divided by the count
};

class SampleStatsNearTheLimit : public ::testing::TestWithParam<MeanCase> {};

TEST_P(SampleStatsNearTheLimit, StayFiniteAndTrue) {
  const MeanCase& c = GetParam();
  const double mean = finite_mean(c.values);
  // An expected value that overflowed in the table itself would make the comparisons below
  // meaningless.
  ASSERT_TRUE(std::isfinite(c.mean) && std::isfinite(c.deviation));
  EXPECT_NEAR(mean, c.mean, 1e-12 * std::fabs(c.mean) + 1e-300);
  const double sd = finite_deviation(c.values, mean, static_cast<double>(c.values.size()));
  EXPECT_NEAR(sd, c.deviation, 1e-12 * std::fabs(c.deviation) + 1e-300);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleStatsNearTheLimit,
    ::testing::Values(MeanCase{{1.0, 2.0, 3.0, 6.0}, 3.0, std::sqrt(3.5)},
                      MeanCase{{1e308, 1e308, 1.0}, 1e308 / 3.0 * 2.0, std::sqrt(2.0) / 3.0 * 1e308},
                      MeanCase{{1e308, -1e308}, 0.0, 1e308},
                      MeanCase{{kMax, kMax, kMax}, kMax, 0.0},
                      MeanCase{{-kMax, kMax}, 0.0, kMax}));

TEST(SampleStats, PlainArithmeticWhereNothingOverflows) {
  // Ordinary data keep the bits of a plain sum and a + t (b - a).
  const std::vector<double> v{0.1, 0.2, 0.7};
  EXPECT_EQ(finite_mean(v), (0.1 + 0.2 + 0.7) / 3.0);
  EXPECT_EQ(interpolate(0.1, 0.7, 0.3), 0.1 + 0.3 * (0.7 - 0.1));
  // The difference of the ends, 2e308, is beyond a double, though the result is not.
  EXPECT_EQ(interpolate(-1e308, 1e308, 0.25), -5e307);
  EXPECT_EQ(interpolate(-kMax, kMax, 0.5), 0.0);
  EXPECT_EQ(finite_mean(std::vector<double>{}), 0.0);
  EXPECT_TRUE(std::isinf(finite_mean(std::vector<double>{1.0, INFINITY})));
}

TEST(BoxplotStats, QuartilesAndMeanNearTheLimit) {
  // Each quartile lies a quarter of the way in from its end: -1e308 + 0.25 x 2e308 = -5e307.
  const BoxStats wide = boxplot_stats(std::vector<double>{1e308, -1e308});
  EXPECT_EQ(wide.q1, -5e307);
  EXPECT_EQ(wide.median, 0.0);
  EXPECT_EQ(wide.q3, 5e307);
  EXPECT_EQ(wide.mean, 0.0);
  EXPECT_EQ(wide.whisker_low, -1e308);
  EXPECT_EQ(wide.whisker_high, 1e308);
  EXPECT_TRUE(wide.outliers.empty());
  const BoxStats high = boxplot_stats(std::vector<double>{1e308, 1e308});
  EXPECT_EQ(high.mean, 1e308);
  EXPECT_EQ(high.median, 1e308);
}

}  // namespace
