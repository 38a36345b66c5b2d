// The working columns of the iterative fits: centres and spreads from one
// pass over the rows (serial and blocked alike), constant columns told by
// their values, and the exact change of variables between working and raw
// weights.
#include "ml/linalg/column_scales.hpp"
#include "ml/linalg/working_columns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace zq::ml::linalg;

namespace {

// n rows of: a normal column at `offset` with spread `spread`, a constant
// column of 0.1 (whose computed mean need not be exactly 0.1), and a column
// of zeros.
std::vector<double> table(std::size_t n, double offset, double spread) {
  std::mt19937_64 gen(7);
  std::normal_distribution<double> normal;
  std::vector<double> x;
  for (std::size_t i = 0; i < n; ++i) {
    x.push_back(offset + spread * normal(gen));
    x.push_back(0.1);
    x.push_back(0.0);
  }
  return x;
}

}  // namespace

TEST(ColumnScales, OnePassMomentsAtAnyOffsetSerialOrBlocked) {
  for (std::size_t n : {50u, 40000u}) {  // below and above the blocked cut-off
    for (double offset : {0.0, 1e6, 1e12}) {
      const std::vector<double> x = table(n, offset, 1e-3);
      const ColumnScales s = column_scales(MatrixView{x.data(), n, 3}, true);
      // Two passes in long double about the first value: the reference.
      long double shift = 0.0L, ss = 0.0L;
      for (std::size_t i = 0; i < n; ++i) shift += static_cast<long double>(x[i * 3] - x[0]);
      shift /= static_cast<long double>(n);
      const double mean = static_cast<double>(x[0] + shift);
      for (std::size_t i = 0; i < n; ++i) {
        const long double d = static_cast<long double>(x[i * 3] - x[0]) - shift;
        ss += d * d;
      }
      const double sd = static_cast<double>(std::sqrt(ss / static_cast<long double>(n)));
      EXPECT_NEAR(s.mean[0], mean, 4e-16 * std::fabs(offset) + 1e-9 * sd);
      EXPECT_NEAR(s.scale[0], sd, 1e-6 * sd) << n << " " << offset;
      EXPECT_FALSE(s.constant[0]);
      EXPECT_TRUE(s.constant[1] && s.constant[2]);
      EXPECT_EQ(s.scale[1], 1.0);
      EXPECT_EQ(s.mean[1], 0.1);
    }
  }
}

TEST(WorkingColumns, ExactChangeOfVariables) {
  const std::size_t n = 200;
  const std::vector<double> x = table(n, 1e6, 1e-3);
  const WorkingColumns w(MatrixView{x.data(), n, 3}, true, 1e-4);
  ASSERT_FALSE(w.identity);
  // Working values: centred, scaled by a power of two; constant columns are zeros.
  const TwoPartRows rows = w.rows(MatrixView{x.data(), n, 3});
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(rows.row(i)[0], (x[i * 3] - w.mean[0]) * w.scale[0]);
    EXPECT_EQ(rows.row(i)[1], 0.0);
    EXPECT_EQ(rows.row(i)[2], 0.0);
  }
  EXPECT_EQ(std::exp2(std::round(std::log2(w.scale[0]))), w.scale[0]);
  // The same scores from raw and working weights, and a round trip.
  const std::vector<double> v = {0.7, 0.0, 0.0, -0.3};  // one block: three weights, then the intercept
  const std::vector<double> raw = w.to_raw(v, 1, 4);
  for (std::size_t i = 0; i < n; i += 37) {
    const double working = rows.row(i)[0] * v[0] + v[3];
    const double direct = x[i * 3] * raw[0] + x[i * 3 + 1] * raw[1] + raw[3];
    EXPECT_NEAR(direct, working, 1e-9 * std::fabs(raw[0]) * 1e6);
  }
  const std::vector<double> back = w.from_raw(raw, 1, 4);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(back[k], v[k], 1e-12 * (1 + std::fabs(raw[3])));
}

TEST(WorkingColumns, StandardisedColumnsAreUsedInPlace) {
  std::mt19937_64 gen(3);
  std::normal_distribution<double> normal;
  std::vector<double> x(300 * 4);
  for (double& value : x) value = normal(gen);
  const WorkingColumns w(MatrixView{x.data(), 300, 4}, true, 1e-4);
  EXPECT_TRUE(w.identity);
  EXPECT_TRUE(w.values.empty());
  const TwoPartRows rows = w.rows(MatrixView{x.data(), 300, 4});
  EXPECT_EQ(rows.row(5), x.data() + 20);  // the raw rows themselves
  std::vector<double> one(4);
  w.working_row(x.data() + 20, one.data());  // and the working form of a row is the row
  for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(one[j], x[20 + j]);
}
