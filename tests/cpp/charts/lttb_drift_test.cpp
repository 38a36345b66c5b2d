/*
 * Tests the numeric code beneath the chart commands: the selection of points that thins a series,
 * and the two-sample Kolmogorov-Smirnov comparison. Selection is checked on small worked cases,
 * then against a plain sequential version over several sizes, thresholds, memory layouts and
 * awkward series, and finally on one thread against the pool. The finite-checking variant must
 * agree with the others and refuse bad points. The statistical tests compare with known values,
 * exactly where the result is exact.
 */
#include "bindings/commands/charts/drift.hpp"
#include "plot/default/lttb.hpp"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace zq::charts;

TEST(LttbSelect, FivePointsToFour) {
  // every = 1.5: bucket 0 has candidate 1 only, bucket 1 picks 2 or 3.
  std::vector<double> x{0, 1, 2, 3, 4}, y{0, 5, 0, 9, 0};
  // From point 1 at (1,5), with (4,0) as the next average, point 2 spans an area of 5 and point 3
  // one of 11, so 3 wins. With the second y the areas are 8.5 and 2.5, so 2 wins.
  EXPECT_EQ(lttb_select(x, y, 4), (std::vector<size_t>{0, 1, 3, 4}));
  y = {0, 5, 9, 0, 0};
  EXPECT_EQ(lttb_select(x, y, 4), (std::vector<size_t>{0, 1, 2, 4}));
}

// Every triangle here has area 0, so this fixes the tie rule: the earliest candidate stays. With
// every = 998/35, about 28.51, bucket 1 starts at 1 + 28 = 29.
TEST(LttbSelect, FlatSeriesKeepsFirstCandidateOfEachBucket) {
  const size_t n = 1000, t = 37;
  std::vector<double> x(n), y(n, 7.0);
  for (size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
  auto picks = lttb_select(x, y, t);
  ASSERT_EQ(picks.size(), t);
  const double every = static_cast<double>(n - 2) / static_cast<double>(t - 2);
  // Written as b + 2 < t because t is unsigned and t - 2 would wrap for small t.
  for (size_t b = 0; b + 2 < t; ++b)
    EXPECT_EQ(picks[b + 1], 1 + static_cast<size_t>(std::floor(static_cast<double>(b) * every)));
  EXPECT_EQ(picks.back(), n - 1);
}

TEST(LttbSelect, RandomSeriesGivesIncreasingIndicesOfExactCount) {
  std::mt19937_64 gen(7);
  std::normal_distribution<double> dist;
  for (size_t n : {4u, 5u, 100u, 10007u}) {
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) x[i] = dist(gen), y[i] = dist(gen);  // x need not increase
    for (size_t t : {3u, 4u, 50u, 2000u}) {
      // Pairs such as n = 5 with t = 50 keep every point, so the exact count checked below would
      // not apply.
      if (lttb_keeps_all(n, t)) continue;
      auto picks = lttb_select(x, y, t);
      ASSERT_EQ(picks.size(), t);
      EXPECT_EQ(picks.front(), 0u);
      EXPECT_EQ(picks.back(), n - 1);
      for (size_t i = 1; i < picks.size(); ++i) EXPECT_LT(picks[i - 1], picks[i]);
    }
  }
}

// The method written out plainly, one bucket at a time.
std::vector<size_t> reference_lttb(const std::vector<double>& x, const std::vector<double>& y, size_t t) {
  const size_t n = x.size();
  // Needs t of at least 3: t = 2 would divide by zero, and a smaller t would wrap around. Callers
  // rule this out with lttb_keeps_all.
  const double every = static_cast<double>(n - 2) / static_cast<double>(t - 2);
  std::vector<size_t> out{0};
  size_t a = 0;
  for (size_t b = 0; b + 2 < t; ++b) {
    // s to e is the following bucket, whose average is the third corner of the triangle. For the
    // last bucket it shrinks to the final point: with n = 5 and t = 4, s = 4 and e = 5.
    size_t s = static_cast<size_t>(std::floor(static_cast<double>(b + 1) * every)) + 1;
    size_t e = std::min(static_cast<size_t>(std::floor(static_cast<double>(b + 2) * every)) + 1, n);
    double sx = 0, sy = 0;
    for (size_t i = s; i < e; ++i) sx += x[i], sy += y[i];
    double div = e > s ? static_cast<double>(e - s) : 1.0;
    double ax = sx / div, ay = sy / div;
    size_t r = static_cast<size_t>(std::floor(static_cast<double>(b) * every)) + 1;
    // Starting below zero lets a zero area win once, and the strict comparison then keeps the
    // first of equals. A NaN area compares false, so if all are NaN the pick stays at the bucket's
    // first index.
    double best = -1;
    size_t pick = r;
    for (size_t j = r; j < std::min(s, n); ++j) {
      double area = std::fabs((y[j] - y[a]) * (x[a] - ax) - (x[a] - x[j]) * (ay - y[a])) * 0.5;
      if (area > best) best = area, pick = j;
    }
    out.push_back(pick);
    // The pick becomes the first corner for the next bucket, so each choice depends on all those
    // before it.
    a = pick;
  }
  out.push_back(n - 1);
  return out;
}

// Series that stress the scan: many equal areas, x in no order, NaN (which
// never wins and spreads through the sums), sums that overflow to infinity,
// and long flat stretches where a guessed starting point is often wrong.
std::pair<std::vector<double>, std::vector<double>> tricky_series(int kind, size_t n, std::mt19937_64& gen) {
  std::uniform_int_distribution<int> coarse(0, 3);
  std::normal_distribution<double> fine;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    // Kind 0 has only four distinct heights, 1 shuffles x, 2 makes about one point in four NaN, 3
    // mixes in values near the largest double, and the default alternates 5000 flat points with
    // 5000 of a slow sine.
    switch (kind) {
      case 0: y[i] = coarse(gen); break;
      case 1: x[i] = fine(gen) * 1e3, y[i] = fine(gen); break;
      case 2: y[i] = coarse(gen) ? fine(gen) : NAN; break;
      case 3: y[i] = coarse(gen) == 0 ? 1.7e308 : coarse(gen) == 1 ? -1.7e308 : fine(gen); break;
      default: y[i] = (i / 5000) % 2 ? std::sin(0.001 * static_cast<double>(i)) : 2.0; break;
    }
  }
  return {x, y};
}

TEST(LttbSelect, MatchesPlainMethodOnEveryLayout) {
  std::mt19937_64 gen(11);
  for (size_t n : {4u, 9u, 257u, 300001u, 1200000u}) {
    for (int kind = 0; kind < 5; ++kind) {
      if (n > 300001 && kind != 4) continue;
      const auto [x, y] = tricky_series(kind, n, gen);
      std::vector<double> xy(2 * n), xyz(3 * n);
      // The same points in two interleaved layouts: pairs with stride 2, and triples with stride 3
      // whose middle slot stays 0 and must never be read as a coordinate.
      for (size_t i = 0; i < n; ++i) xy[2 * i] = xyz[3 * i] = x[i], xy[2 * i + 1] = xyz[3 * i + 2] = y[i];
      for (size_t t : {3u, 5u, 64u, 2000u, static_cast<unsigned>(n - 2), static_cast<unsigned>(n - 1)}) {
        // Also keeps the plain method away from thresholds it cannot take, such as n - 2 = 2 when
        // n is 4.
        if (lttb_keeps_all(n, t) || (n > 300001 && t > 2000)) continue;
        const auto want = reference_lttb(x, y, t);
        EXPECT_EQ(lttb_select(x, y, t), want) << n << " " << t << " " << kind;
        EXPECT_EQ(lttb_select_strided(xy.data(), xy.data() + 1, n, 2, t), want) << n << " " << t << " " << kind;
        EXPECT_EQ(lttb_select_strided(xyz.data(), xyz.data() + 2, n, 3, t), want) << n << " " << t << " " << kind;
        if (kind == 2) continue;  // NaN is refused when checked
        std::vector<size_t> picks;
        std::vector<double> kept;
        // Kind 3 must be accepted although its sums overflow: the check is on the points
        // themselves, and 1.7e308 is finite. kept receives the chosen points as x, y pairs in pick
        // order.
        ASSERT_TRUE(lttb_select_finite(xy.data(), xy.data() + 1, n, 2, t, picks, true, &kept)) << n << " " << t;
        EXPECT_EQ(picks, want) << n << " " << t << " " << kind;
        ASSERT_EQ(kept.size(), 2 * picks.size());
        for (size_t i = 0; i < picks.size(); ++i)
          ASSERT_TRUE(kept[2 * i] == x[picks[i]] && kept[2 * i + 1] == y[picks[i]]) << i;
      }
    }
  }
}

TEST(LttbSelect, SameOnOneThreadAsOnThePool) {
  std::mt19937_64 gen(3);
  const auto [x, y] = tricky_series(4, 900000, gen);
  const auto pooled = lttb_select(x, y, 1000);
  // An arena limited to one thread, so the result must not depend on how the work is split.
  tbb::task_arena one(1);
  std::vector<size_t> alone;
  one.execute([&] { alone = lttb_select(x, y, 1000); });
  EXPECT_EQ(pooled, alone);
}

TEST(LttbSelectFinite, RefusesAnyNonFinitePoint) {
  for (size_t n : {50u, 400000u}) {
    std::vector<double> xy(2 * n);
    for (size_t i = 0; i < n; ++i) xy[2 * i] = static_cast<double>(i), xy[2 * i + 1] = std::sin(0.01 * i);
    std::vector<size_t> picks;
    ASSERT_TRUE(lttb_select_finite(xy.data(), xy.data() + 1, n, 2, 7, picks, true));
    EXPECT_EQ(picks, lttb_select_strided(xy.data(), xy.data() + 1, n, 2, 7));
    // The first and last points are always picked and never compared as candidates, so they need
    // checking as much as the inner ones.
    for (size_t at : {size_t{0}, size_t{1}, n / 2, n - 2, n - 1}) {
      for (double bad : {NAN, INFINITY, -INFINITY}) {
        for (size_t coord : {0u, 1u}) {
          // A fresh copy each time, so exactly one coordinate is bad: coord 0 is x, 1 is y.
          std::vector<double> v = xy;
          v[2 * at + coord] = bad;
          EXPECT_FALSE(lttb_select_finite(v.data(), v.data() + 1, n, 2, 7, picks, true)) << n << " " << at;
        }
      }
    }
  }
}

TEST(AllFinite, FindsAnyNonFiniteValue) {
  std::vector<double> v(500000, 1.0);
  EXPECT_TRUE(all_finite(v.data(), v.size()));
  v[499999] = INFINITY;
  EXPECT_FALSE(all_finite(v.data(), v.size()));
  // The infinity is cleared first, so the NaN alone must cause the refusal, also within the first
  // 10 values.
  v[499999] = 1.0, v[3] = NAN;
  EXPECT_FALSE(all_finite(v.data(), v.size()));
  EXPECT_FALSE(all_finite(v.data(), 10));
}

// Thresholds below 3, or not below the number of points, mean no thinning. The smallest real
// reduction is 4 points to 3.
TEST(LttbKeepsAll, Thresholds) {
  EXPECT_TRUE(lttb_keeps_all(10, 0));
  EXPECT_TRUE(lttb_keeps_all(10, 2));
  EXPECT_TRUE(lttb_keeps_all(10, 10));
  EXPECT_TRUE(lttb_keeps_all(0, 0));
  EXPECT_FALSE(lttb_keeps_all(10, 3));
  EXPECT_FALSE(lttb_keeps_all(4, 3));
}

// A tolerance of 0 demands the exact p value.
struct KsCase {
  std::vector<double> reference, current;
  double statistic, p_value, p_tolerance;
};

TEST(KsTwoSample, WorkedExamples) {
  std::vector<double> low, high;
  for (int i = 1; i <= 10; ++i) low.push_back(i), high.push_back(i + 10);
  const KsCase cases[] = {
      {{1, 2, 3}, {1, 2, 3}, 0.0, 1.0, 0.0},
      {{0, 1}, {10, 11}, 1.0, 0.0970, 5e-5},
      {low, high, 1.0, 1.888e-05, 5e-9},
      {{5}, {9}, 1.0, 0.2890, 5e-5},
      {{5}, {5}, 0.0, 1.0, 0.0},
      {{1, 1, 2}, {1, 1, 2}, 0.0, 1.0, 0.0},
      {{3, 1, 2}, {2, 3, 1}, 0.0, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    KsResult r = ks_two_sample(c.reference, c.current);
    EXPECT_EQ(r.statistic, c.statistic);
    EXPECT_NEAR(r.p_value, c.p_value, c.p_tolerance);
  }
  // After the value 1 the shares are 2/3 and 1/3, so the gap is 1/3. Equal values must be counted
  // on both sides before the gap is taken. The subtraction may round, hence the looser comparison.
  EXPECT_DOUBLE_EQ(ks_two_sample(std::vector<double>{1, 1, 2}, std::vector<double>{1, 2, 2}).statistic, 1.0 / 3.0);
}

TEST(KolmogorovQ, SmallLambdaHasNotConvergedAndGivesOne) {
  EXPECT_EQ(kolmogorov_q(0.0), 1.0);
  // Near zero the terms of the alternating series hardly shrink, so a partial sum means nothing
  // and 1 is returned instead.
  EXPECT_EQ(kolmogorov_q(0.03), 1.0);
  EXPECT_LT(kolmogorov_q(1.0), 0.3);
  // For large lambda the true value is almost 0, and rounding must not push it below.
  EXPECT_GE(kolmogorov_q(10.0), 0.0);
}
