// Timing of the regression style's fit on 10^5 points (read by
// bench/bench_charts.py beside numpy.polyfit); disabled in the test run.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "plot/statistical/scatter/regression.hpp"
#include "support/best_of.hpp"

using namespace zq::plot;

using zq::test::best_of;

TEST(DISABLED_ScatterFitBench, LinearAndQuadratic) {
  const size_t n = 100000;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = noise(rng);
    y[i] = 3.0 * x[i] - 2.0 + noise(rng);
  }
  ScatterOptions o;
  o.x = x;
  o.y = y;
  double seconds[2];
  std::string eq[2];
  for (int k = 0; k < 2; ++k) {
    o.regression_type = k == 0 ? "linear" : "quadratic";
    seconds[k] = best_of(15, [&] { eq[k] = *scatter_regression_equation(o, n); });
  }
  std::printf("scatter_fit n=%zu linear_s=%.9f quadratic_s=%.9f\nlinear: %s\nquadratic: %s\n", n, seconds[0],
              seconds[1], eq[0].c_str(), eq[1].c_str());
}
