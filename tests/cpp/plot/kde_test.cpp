/*
 * Checks the density helpers behind the plots: bandwidth choice, Gaussian kernel sums with
 * thinning, binned densities, padded axis ranges and trapezoid integration. Expected values are
 * mostly worked by hand, while the thinning test recomputes the kernel mean with its own loop. The
 * tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/kde/common.hpp"

using namespace zq::plot;

namespace {

// 1/sqrt(2*pi), the standard normal density at zero. One sample evaluated at its own position
// gives this divided by the bandwidth.
constexpr double kPeak = 0.3989422804014327;

std::vector<double> ramp(size_t n) {
  std::vector<double> v;
  for (size_t i = 0; i < n; ++i) v.push_back(static_cast<double>(i % 7) + 0.1 * static_cast<double>(i));
  return v;
}

TEST(KdeEvaluate, BandwidthRule) {
  // 1.06 * sd * n^(-1/5) with the n-1 deviation: 1.06 * 1.581139 * 0.724780 = 1.214736.
  EXPECT_NEAR(auto_bandwidth(std::vector<double>{1, 2, 3, 4, 5}), 1.214736, 1e-6);
  EXPECT_EQ(auto_bandwidth(std::vector<double>{}), 1.0);
  EXPECT_EQ(auto_bandwidth(std::vector<double>{5}), 1.0);
  EXPECT_EQ(auto_bandwidth(std::vector<double>{5, 5}), 1.0);  // no spread: as one sample
  // A NaN sample must not leak into the bandwidth; the result is a tiny positive floor, so
  // dividing by it stays possible.
  EXPECT_EQ(auto_bandwidth(std::vector<double>{1, std::nan("")}), 1e-12);
}

TEST(KdeEvaluate, Cases) {
  const std::vector<double> one = {2.0};
  const std::vector<double> at_two = {2.0};
  EXPECT_EQ(kde_evaluate(one, at_two, 0.0)[0], kPeak);    // automatic: h = 1
  EXPECT_EQ(kde_evaluate(one, at_two, -1.0)[0], kPeak);
  EXPECT_EQ(kde_evaluate(one, at_two, 0.5)[0], kPeak / 0.5);  // used unchanged
  EXPECT_EQ(kde_evaluate({}, at_two, 0.0)[0], 0.0);
  // Exactly four bandwidths away adds nothing; just inside adds its term.
  const std::vector<double> far = {6.0};
  EXPECT_EQ(kde_evaluate(one, far, 1.0)[0], 0.0);
  EXPECT_GT(kde_evaluate(one, std::vector<double>{5.999}, 1.0)[0], 0.0);
}

TEST(KdeEvaluate, ThinningKeepsUnitArea) {
  struct Case {
    size_t n, stride;
  };
  // The strides match n / 50 in integer division: 51 still visits every sample, and 149 gives 2,
  // not 3.
  for (const Case c : {Case{50, 1}, Case{51, 1}, Case{100, 2}, Case{149, 2}, Case{150, 3}}) {
    EXPECT_EQ(kde_stride(c.n), c.stride) << c.n;
    const auto s = ramp(c.n);
    std::vector<double> grid;
    // Spans -10 to 40, well past the samples (0 to 20.6 at most) plus the 2.8 kernel reach, so no
    // tail area is lost at the ends.
    for (int k = 0; k <= 5000; ++k) grid.push_back(-10 + k * 0.01);
    const auto d = kde_evaluate(s, grid, 0.7);
    EXPECT_NEAR(kde_trapezoid_area(d, grid), 1.0, 1e-4) << c.n;  // no weight past the thinning (the 4h cut loses 6e-5)
    // The density at one point is the mean kernel over the visited samples.
    double sum = 0.0;
    size_t used = 0;
    // The divisor is the visited count, not n: 149 samples at stride 2 give 75. Dividing by 149
    // would halve the area.
    for (size_t i = 0; i < s.size(); i += c.stride, ++used) {
      const double u = (grid[2000] - s[i]) / 0.7;
      if (u * u < 16) sum += std::exp(u * u * -0.5);
    }
    EXPECT_NEAR(d[2000], sum * kPeak / (0.7 * static_cast<double>(used)), 1e-12) << c.n;
  }
}

TEST(KdeHistogram, WorkedCases) {
  const std::vector<double> v = {0.5, 1.5, 2.5, std::nan("")};
  const auto h = kde_histogram_density(v, 0, 3, 3);
  ASSERT_EQ(h.densities.size(), 5u);
  // Asking for 3 still yields 5 bins, each 0.6 wide. The NaN lands in no bin but counts in the
  // divisor: 1 / (4 * 0.6).
  const double d = 1 / 2.4;
  EXPECT_DOUBLE_EQ(h.densities[0], d);
  EXPECT_EQ(h.densities[1], 0.0);
  EXPECT_DOUBLE_EQ(h.densities[2], d);
  EXPECT_EQ(h.densities[3], 0.0);
  EXPECT_DOUBLE_EQ(h.densities[4], d);
  EXPECT_DOUBLE_EQ(h.max, d);
  const auto edge = kde_histogram_density(std::vector<double>{0, 3}, 0, 3, 5);
  EXPECT_DOUBLE_EQ(edge.densities[0], 1 / (2 * 0.6));
  EXPECT_DOUBLE_EQ(edge.max, 1 / (2 * 0.6));
}

TEST(KdeRange, PaddedAndDegenerate) {
  const std::vector<double> a = {1, 2, 3};
  const std::span<const double> one[] = {a};
  const auto r = padded_x_range(one);
  ASSERT_TRUE(r);
  // Each side is padded by 12% of the data's extent: 1 - 0.24 = 0.76, and 2 + 0.48 = 2.48.
  EXPECT_DOUBLE_EQ(r->lo, 0.76);
  EXPECT_DOUBLE_EQ(r->span, 2.48);
  const std::vector<double> big = {1e9, 1e9};
  const std::span<const double> eq[] = {big};
  const auto e = padded_x_range(eq);
  ASSERT_TRUE(e);
  EXPECT_GT(e->span, 0.0);  // d = 1e9 * 2^-20 keeps it open
  const std::vector<double> nan = {std::nan("")};
  const std::span<const double> none[] = {nan};
  EXPECT_FALSE(padded_x_range(none));
}

TEST(KdeTrapezoid, Cumulative) {
  const std::vector<double> x = {0, 1, 2, 3};
  EXPECT_EQ(kde_cumulative_trapezoid(std::vector<double>{1, 1, 1, 1}, x), (std::vector<double>{0, 1, 2, 3}));
  // The shorter input sets the length: one density against four positions gives just the starting
  // zero.
  EXPECT_EQ(kde_cumulative_trapezoid(std::vector<double>{5}, x), (std::vector<double>{0}));
}

}  // namespace
