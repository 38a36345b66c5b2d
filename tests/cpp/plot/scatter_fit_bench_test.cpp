// Timings of the regression style's fit (read by bench/scatter_cases.py
// beside numpy.polyfit) and of the scatter pages alone, on 10^5 points;
// disabled in the test run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "plot/statistical/scatter/regression.hpp"
#include "plot/statistical/scatter/variant.hpp"
#include "support/best_of.hpp"

using namespace zq::plot;

using zq::test::best_of;

TEST(DISABLED_ScatterFitBench, LinearAndQuadratic) {
  const size_t n = 100000;
  // A fixed seed gives the same points on repeated runs, so timings can be compared.
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = noise(rng);
    // The points scatter around y = 3x - 2, so both printed equations should come close to it,
    // with a quadratic term near zero.
    y[i] = 3.0 * x[i] - 2.0 + noise(rng);
  }
  ScatterOptions o;
  o.x = x;
  o.y = y;
  double seconds[2];
  std::string eq[2];
  for (int k = 0; k < 2; ++k) {
    o.regression_type = k == 0 ? "linear" : "quadratic";
    // The equation is kept through the capture so that it can be printed after the timing. The
    // dereference relies on a fit existing, which these widely spread points provide.
    seconds[k] = best_of(15, [&] { eq[k] = *scatter_regression_equation(o, n); });
  }
  std::printf("scatter_fit n=%zu linear_s=%.9f quadratic_s=%.9f\nlinear: %s\nquadratic: %s\n", n, seconds[0],
              seconds[1], eq[0].c_str(), eq[1].c_str());
}

// The page alone (no options path, no Python text), for the styles of
// bench/scatter_cases.py at 10^5 points.
TEST(DISABLED_ScatterFitBench, PagesAlone) {
  const size_t n = 100000;
  std::mt19937_64 rng(13);
  std::normal_distribution<double> noise;
  std::vector<double> x(n), y(n), c(n);
  std::vector<std::string> groups(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = noise(rng);
    y[i] = 2.0 * x[i] + noise(rng);
    c[i] = std::abs(noise(rng));
    // Noise and groups draw from one generator, so reordering these statements changes the data.
    groups[i] = "g" + std::to_string(rng() % 10);
  }
  const struct {
    const char* name;
    ScatterStyle style;
  } styles[] = {{"basic", ScatterStyle::Basic},
                {"categorical", ScatterStyle::Categorical},
                {"gradient", ScatterStyle::Gradient},
                {"regression", ScatterStyle::Regression},
                {"nova", ScatterStyle::Nova}};
  for (const auto& s : styles) {
    ScatterOptions o;
    o.x = x;
    o.y = y;
    o.style = s.style;
    // Groups are set for the categorical style alone, since they add a legend to the basic style
    // too and would change the page being timed. Colour values likewise go just to the two styles
    // listed for them.
    if (s.style == ScatterStyle::Categorical) o.groups = groups;
    if (s.style == ScatterStyle::Gradient || s.style == ScatterStyle::Nova) o.color_values = c;
    size_t bytes = 0;
    const double seconds = best_of(7, [&] { bytes = scatter_render_variant(o).size(); });
    std::printf("scatter_page style=%s n=%zu bytes=%zu seconds=%.6f\n", s.name, n, bytes, seconds);
  }
}
