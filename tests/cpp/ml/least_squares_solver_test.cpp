// The one least-squares solver: its normal-equations path gives the answer
// of its SVD path wherever its test lets it answer, and refuses where the
// data are ill-conditioned; the cross products it starts from are those of a
// two-pass computation, merge as the whole, and stay in range at any scale.
#include "fixtures.hpp"
#include "ml/linalg/cross_products.hpp"
#include "ml/linalg/lapack.hpp"
#include "ml/linalg/least_squares.hpp"
#include "ml/linalg/solve.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zq::ml;
using namespace zq::ml::linalg;
namespace fixtures = zq::ml::fixtures;

namespace {

struct Shape {
  std::size_t n, p, targets;
  double alpha;
  bool intercept;
};

// Targets of the problem: X w_t + t + noise, one after another.
std::vector<double> targets_of(const std::vector<double>& x, std::size_t n, std::size_t p, std::size_t count) {
  std::vector<double> y(n * count);
  const auto w = fixtures::uniform(p * count, 5);
  const auto e = fixtures::uniform(n * count, 6);
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t i = 0; i < n; ++i) {
      double s = static_cast<double>(t) + 0.1 * e[t * n + i];
      for (std::size_t j = 0; j < p; ++j) s += x[i * p + j] * w[t * p + j];
      y[t * n + i] = s;
    }
  return y;
}

LinearSolution solve(const std::vector<double>& x, const std::vector<double>& y, const Shape& s, SolvePath path) {
  return solve_linear({MatrixView{x.data(), s.n, s.p}, {y.data(), s.targets, s.n}, s.intercept, s.alpha, path});
}

double largest(const LinearSolution& s) {
  double m = 0.0;
  for (const auto& c : s.coef)
    for (double v : c) m = std::max(m, std::fabs(v));
  return m;
}

}  // namespace

TEST(LeastSquaresSolver, NormalEquationsGiveTheSvdAnswer) {
  // Tall and short, with and without an intercept, one target and several,
  // a penalty, more columns than rows (the n x n form), and rows enough for
  // the SVD path to reduce blocks of rows first.
  for (Shape s : {Shape{500, 5, 1, 0.0, true}, Shape{500, 5, 1, 0.0, false}, Shape{300, 40, 3, 0.0, true},
                  Shape{200, 12, 2, 5.0, true}, Shape{40, 300, 1, 2.0, true}, Shape{40, 300, 2, 0.5, false},
                  Shape{20000, 7, 1, 0.0, true}, Shape{20000, 7, 2, 1.0, false}}) {
    SCOPED_TRACE(testing::Message() << s.n << " x " << s.p << " targets " << s.targets << " alpha " << s.alpha);
    const auto x = fixtures::uniform(s.n * s.p, s.n + s.p);
    const auto y = targets_of(x, s.n, s.p, s.targets);
    const LinearSolution fast = solve(x, y, s, SolvePath::Auto), general = solve(x, y, s, SolvePath::General);
    EXPECT_TRUE(fast.normal_equations);
    EXPECT_FALSE(general.normal_equations);
    const double size = std::max(1.0, largest(general));
    for (std::size_t t = 0; t < s.targets; ++t) {
      for (std::size_t j = 0; j < s.p; ++j) EXPECT_NEAR(fast.coef[t][j], general.coef[t][j], 1e-11 * size);
      EXPECT_NEAR(fast.intercept[t], general.intercept[t], 1e-11 * size);
    }
  }
}

TEST(LeastSquaresSolver, TheTestRefusesIllConditionedNormalEquations) {
  const std::size_t n = 400, p = 6;
  auto x = fixtures::uniform(n * p, 11);
  const auto y = targets_of(x, n, p, 1);
  const Shape s{n, p, 1, 0.0, true};
  // A column that repeats another up to 1e-7 of its size: the unit-size
  // normal matrix has a condition number near 1e14.
  const auto e = fixtures::uniform(n, 12);
  for (std::size_t i = 0; i < n; ++i) x[i * p + 3] = x[i * p + 2] + 1e-7 * e[i];
  EXPECT_FALSE(solve(x, y, s, SolvePath::Auto).normal_equations);
  // Exactly repeated: the SVD path, rank one short.
  for (std::size_t i = 0; i < n; ++i) x[i * p + 3] = x[i * p + 2];
  const LinearSolution dep = solve(x, y, s, SolvePath::Auto);
  EXPECT_FALSE(dep.normal_equations);
  EXPECT_EQ(dep.rank, p - 1);
  EXPECT_NEAR(dep.coef[0][2], dep.coef[0][3], 1e-12);  // the minimum-norm share
  // A penalty makes the same data well posed: the normal equations answer.
  EXPECT_TRUE(solve(x, y, Shape{n, p, 1, 10.0, true}, SolvePath::Auto).normal_equations);
  // A constant column beside an intercept takes no part and gets 0.
  for (std::size_t i = 0; i < n; ++i) x[i * p + 3] = 7.5;
  const LinearSolution flat = solve(x, y, s, SolvePath::Auto);
  EXPECT_TRUE(flat.normal_equations);
  EXPECT_EQ(flat.rank, p - 1);
  EXPECT_EQ(flat.coef[0][3], 0.0);
}

TEST(LeastSquaresSolver, TheSameAnswerAtAnyScale) {
  const std::size_t n = 300, p = 4;
  const auto x = fixtures::uniform(n * p, 21);
  const auto y = targets_of(x, n, p, 1);
  const LinearSolution unit = solve(x, y, Shape{n, p, 1, 0.0, true}, SolvePath::Auto);
  for (double scale : {1e-200, 1e-150, 1e150, 1e200}) {
    SCOPED_TRACE(scale);
    std::vector<double> xs = x, ys = y;
    for (double& v : xs) v *= scale;
    for (double& v : ys) v *= scale;
    for (SolvePath path : {SolvePath::Auto, SolvePath::General}) {
      const LinearSolution s = solve(xs, ys, Shape{n, p, 1, 0.0, true}, path);
      for (std::size_t j = 0; j < p; ++j) EXPECT_NEAR(s.coef[0][j], unit.coef[0][j], 1e-13);
      EXPECT_NEAR(s.intercept[0] / scale, unit.intercept[0], 1e-13);
    }
  }
}

namespace {

// Σ (x − mean)(x − mean)ᵀ by two plain passes in long double.
std::vector<long double> two_pass_gram(const std::vector<double>& x, std::size_t n, std::size_t p) {
  std::vector<long double> mean(p, 0.0L), g(p * p, 0.0L);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < p; ++j) mean[j] += x[i * p + j];
  for (auto& m : mean) m /= static_cast<long double>(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < p; ++j)
      for (std::size_t k = 0; k < p; ++k) g[j * p + k] += (x[i * p + j] - mean[j]) * (x[i * p + k] - mean[k]);
  return g;
}

}  // namespace

TEST(CrossProducts, CentredByBlocksAsTwoPassesAre) {
  // Measurements near 1e9 with a spread of 1e-3: E[xxᵀ] − E[x]E[x]ᵀ would
  // keep no digit. Enough rows for several chunks; a width past the BLAS's.
  for (std::size_t p : {3u, 140u}) {
    SCOPED_TRACE(p);
    const std::size_t n = p > 100 ? 3000 : 70000;
    auto x = fixtures::uniform(n * p, p);
    for (double& v : x) v = 1e9 + 1e-3 * v;
    const CrossProducts c = cross_products(MatrixView{x.data(), n, p}, {}, true);
    const auto want = two_pass_gram(x, n, p);
    for (std::size_t j = 0; j < p; ++j)
      for (std::size_t k = 0; k < p; ++k)
        EXPECT_NEAR(c.gram[j * p + k], static_cast<double>(want[j * p + k]),
                    1e-10 * static_cast<double>(std::sqrt(want[j * p + j] * want[k * p + k])));
    // Merging the products of two parts gives those of the whole.
    const std::size_t cut = n / 3;
    CrossProducts head = cross_products(MatrixView{x.data(), cut, p}, {}, true);
    merge_cross_products(head, cross_products(MatrixView{x.data() + cut * p, n - cut, p}, {}, true));
    EXPECT_EQ(head.rows, n);
    for (std::size_t j = 0; j < p * p; ++j) EXPECT_NEAR(head.gram[j], c.gram[j], 1e-10 * c.gram[0]);
    for (std::size_t j = 0; j < p; ++j) EXPECT_NEAR(head.mean[j], c.mean[j], 1e-15 * c.mean[j]);
  }
}

TEST(CrossProducts, OneThreadGivesTheBitsOfThePool) {
  // The blocks and their order are fixed by the shape alone.
  const std::size_t n = 50000, p = 9;
  const auto x = fixtures::uniform(n * p, 3);
  const auto y = fixtures::uniform(n, 4);
  const CrossProducts pooled = cross_products(MatrixView{x.data(), n, p}, {y.data(), 1, n}, true);
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  const CrossProducts serial = cross_products(MatrixView{x.data(), n, p}, {y.data(), 1, n}, true);
  EXPECT_EQ(pooled.gram, serial.gram);
  EXPECT_EQ(pooled.mean, serial.mean);
}

TEST(CrossProducts, ColumnsBeyondTheRangeOfTheirSquaresAreScaled) {
  const std::size_t n = 100, p = 2;
  auto x = fixtures::uniform(n * p, 8);
  for (std::size_t i = 0; i < n; ++i) {
    x[i * p] *= 1e200;    // squares overflow
    x[i * p + 1] *= 1e-200;  // squares underflow
  }
  const MatrixView view{x.data(), n, p};
  EXPECT_FALSE(ranges_in_bounds(cross_products(view, {}, true)));
  const CrossProducts c = cross_products_in_range(view, {}, true, false);
  EXPECT_TRUE(ranges_in_bounds(c) || c.scale[0] != 1.0);
  EXPECT_LT(c.scale[0], 1e-190);
  EXPECT_GT(c.scale[1], 1e190);
  for (double g : c.gram) EXPECT_TRUE(std::isfinite(g));
  EXPECT_GT(c.gram[0], 1.0);  // about n / 3 in the scaled units
  EXPECT_GT(c.gram[3], 1.0);
}

TEST(CholeskyConditionEstimate, AgreesWithLapacksWhereNoWorkSpaceCanBeHad) {
  // The plain estimate stands in for dpocon under an address-space limit:
  // the same order of magnitude over conditions from 1 to 1e14.
  for (double spread : {1.0, 1e3, 1e7, 1e14}) {
    SCOPED_TRACE(spread);
    const std::size_t n = 12;
    const auto q = fixtures::uniform(n * n, 31);
    // A = Q diag(1 .. 1/spread) Qᵀ for a random (non-orthogonal) Q: SPD.
    std::vector<double> a(n * n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      const double d = std::pow(spread, -static_cast<double>(k) / static_cast<double>(n - 1));
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) a[i * n + j] += d * q[i * n + k] * q[j * n + k];
    }
    double norm1 = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) s += std::fabs(a[i * n + j]);
      norm1 = std::max(norm1, s);
    }
    std::vector<double> l = a;
    ASSERT_TRUE(lapack::cholesky(n, l.data()));
    const double lapack_rcond = lapack::cholesky_rcond(n, l.data(), norm1);
    const auto factor = cholesky_factor(a, n);
    ASSERT_TRUE(factor);
    const double plain = cholesky_rcond_estimate(*factor, n, norm1);
    EXPECT_GT(plain, lapack_rcond / 10);
    EXPECT_LT(plain, lapack_rcond * 10);
  }
}
