// The scan for values a model cannot use finds the first one wherever it
// lies: inside one block, past the blocks handed to the pool, at the end.
#include "ml/linalg/finite_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace zq::ml::linalg;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FiniteScan, FindsTheFirstValueOfItsKindAtAnyPosition) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{7}, std::size_t{70000}, std::size_t{300001}}) {
    std::vector<double> v(n, 1.5);
    EXPECT_EQ(first_non_finite(v), n);
    if (n == 0) continue;
    for (const std::size_t at : {std::size_t{0}, n / 3, n - 1}) {
      for (const double bad : {kNan, kInf, -kInf}) {
        std::vector<double> w = v;
        w[at] = bad;
        if (at + 1 < n) w[n - 1] = kNan;  // a later one is not the answer
        EXPECT_EQ(first_non_finite(w), at) << n << " " << at << " " << bad;
      }
    }
  }
}

TEST(FiniteScan, InfinityKindPassesNanAndKeepsLargeFiniteValues) {
  std::vector<double> v(100000, std::numeric_limits<double>::max());
  v[5] = kNan;
  v[99990] = -std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(first_non_finite(v, NonFinite::Infinity), v.size());
  EXPECT_EQ(first_non_finite(v, NonFinite::Any), 5u);
  v[70000] = -kInf;
  EXPECT_EQ(first_non_finite(v, NonFinite::Infinity), 70000u);
  EXPECT_FALSE(block_is_finite(v.data(), v.size(), NonFinite::Infinity));
  EXPECT_TRUE(block_is_finite(v.data(), 70000, NonFinite::Infinity));
}

}  // namespace
