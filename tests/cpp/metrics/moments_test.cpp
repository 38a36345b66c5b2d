/*
 * Checks column means and sums of squared deviations, and the scores built on them, where
 * rounding, underflow or overflow would show. Moments can be computed in one call or merged from
 * batches, and the tests compare these routes with each other. Random data comes from fixed seeds,
 * so a failure can be repeated.
 */
#include "ml/metrics/moments.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace zq::ml::metrics {
namespace {

std::vector<double> normal_values(std::size_t n, double offset, double spread, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> d(0.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = offset + spread * d(gen);
  return v;
}

TEST(ColumnMoments, BlocksOnThePoolGiveTheFiguresOfOneThread) {
  // 3 columns near 1e9, 1e-150 and 0; 70,000 rows make 17 blocks.
  const std::size_t n = 70000, d = 3;
  std::vector<double> x(n * d);
  const std::vector<double> a = normal_values(n, 1e9, 1e-3, 1), b = normal_values(n, 0, 1e-150, 2),
                            c = normal_values(n, 0, 1, 3);
  // Values are interleaved row by row. The view is built on x's own storage, so x has to outlive
  // it.
  for (std::size_t i = 0; i < n; ++i) {
    x[i * d] = a[i];
    x[i * d + 1] = b[i];
    x[i * d + 2] = c[i];
  }
  const linalg::MatrixView view{x.data(), n, d};
  const ColumnMoments pooled = column_moments(view, 1);
  ColumnMoments serial;
  {
    // The cap on TBB threads lasts only until the end of this block, so it does not affect other
    // tests.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    serial = column_moments(view, n + 1);
  }
  // Equality is exact, so the way blocks are split and merged must not depend on the number of
  // threads.
  EXPECT_EQ(pooled.means(), serial.means());
  EXPECT_EQ(pooled.squares, serial.squares);
  // The column near 1e9 against the corrected two passes in long double.
  long double mean = 0, squares = 0, left = 0;
  for (double v : a) mean += v;
  mean /= n;
  for (double v : a) {
    squares += (v - mean) * (v - mean);
    left += v - mean;
  }
  // With an exact mean the residuals would sum to zero. What is left reflects the mean's rounding
  // error, and subtracting its square over n removes that effect from the sum.
  squares -= left * left / n;
  EXPECT_NEAR(serial.squares[0] / static_cast<double>(squares), 1.0, 1e-12);
}

TEST(ColumnMoments, MergedBatchesGiveTheFiguresOfTheWhole) {
  const std::vector<double> v = normal_values(1000, -3e8, 0.25, 4);
  ColumnMoments running;
  // The batches hold 1, 6, 393 and 600 values. The first merge goes into an empty total, and a
  // batch of one has no spread of its own.
  const std::size_t bounds[] = {0, 1, 7, 400, 1000};
  for (std::size_t k = 0; k + 1 < std::size(bounds); ++k)
    merge_moments(running, column_moments({v.data() + bounds[k], bounds[k + 1] - bounds[k], 1}));
  const ColumnMoments whole = column_moments({v.data(), v.size(), 1});
  EXPECT_EQ(running.count, 1000u);
  EXPECT_NEAR(running.squares[0] / whole.squares[0], 1.0, 1e-13);
  EXPECT_EQ(running.means()[0], whole.means()[0]);
}

TEST(ColumnMoments, EqualValuesHaveThemAsTheirMeanAndNoSquares) {
  const std::vector<double> v(5000, 0.1);
  const ColumnMoments m = column_moments({v.data(), v.size(), 1});
  // 0.1 has no exact binary form, so adding it 5,000 times and dividing could drift; the exact
  // comparison rules that out.
  EXPECT_EQ(m.means()[0], 0.1);
  EXPECT_EQ(m.squares[0], 0.0);
}

TEST(Spread, ScoresKeepTheirValueFromTheSmallestToTheLargestUnits) {
  const std::vector<double> y = normal_values(300, 0, 1, 5);
  // Squares of values near 1e-300 underflow to zero and those near 1e200 overflow, so plain sums
  // of squares would fail at both ends. The first unit, 2^-1060, is itself subnormal.
  for (double unit : {std::ldexp(1.0, -1060), 1e-300, 1e-20, 1.0, 1e200, 1e300}) {
    std::vector<double> t(y.size()), p(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
      t[i] = y[i] * unit;
      p[i] = 1.5 * y[i] * unit;
    }
    const Spread s = spread_of(t);
    ASSERT_FALSE(s.constant) << unit;
    EXPECT_GT(s.scaled_squares, 0.0);
    std::vector<double> ones(y.size()), pred_ones(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
      ones[i] = y[i];
      pred_ones[i] = 1.5 * y[i];
    }
    EXPECT_NEAR(coefficient_of_determination(t, p), coefficient_of_determination(ones, pred_ones),
                unit < 1e-307 ? 1e-4 : 1e-12)
        << unit;  // a subnormal unit keeps fewer digits of the data themselves
  }
  // A constant truth has no spread to divide by, so the score is 0 whatever the predictions; empty
  // input gives 0 too.
  EXPECT_EQ(coefficient_of_determination(std::vector<double>(4, 1e-200), std::vector<double>{0, 1, 2, 3}), 0.0);
  EXPECT_EQ(coefficient_of_determination({}, {}), 0.0);
}

}  // namespace
}  // namespace zq::ml::metrics
