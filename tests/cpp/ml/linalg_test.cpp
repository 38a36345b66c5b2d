/*
 * Checks the dense linear algebra kernels against values worked by hand, plain reference loops, or
 * a second route to the same result. Where the order of additions is fixed the comparison is
 * exact. Where a BLAS or block path may regroup the sums it allows a small tolerance. Many sizes
 * sit just below and just above the point where a kernel changes path, so moving such a cut in a
 * kernel means moving the sizes here too. The tests share no state and can run in any order.
 */
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/order_statistics.hpp"
#include "ml/linalg/quantile_grid.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linalg/solve.hpp"

#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace zq::ml::linalg;
namespace fixtures = zq::ml::fixtures;

namespace {

// Plain reference product, in the order the serial paths use.
std::vector<double> gram_reference(const std::vector<double>& x, std::size_t n, std::size_t p) {
  // Rows are the outermost loop, so each cell receives its products in the order r = 0, 1, 2 and
  // so on. The exact comparison in the Gram test depends on that order; swapping the loops for
  // speed must keep it.
  std::vector<double> g(p * p, 0.0);
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t j = 0; j < p; ++j)
      for (std::size_t k = 0; k < p; ++k) g[j * p + k] += x[r * p + k] * x[r * p + j];
  return g;
}

}  // namespace

TEST(Dot, EightAccumulatorsAndShorterSide) {
  // The lengths differ on purpose: only the first three pairs count, 4 + 10 + 18 = 32, and the
  // tail 7, 8 of the longer side is ignored. An empty side therefore gives 0.
  std::vector<double> a{1, 2, 3}, b{4, 5, 6, 7, 8};
  EXPECT_EQ(linalg_dot(a, b), 32.0);
  EXPECT_EQ(linalg_dot({}, b), 0.0);
  // The grouping is fixed: the ninth product goes onto the first accumulator.
  std::vector<double> big{1e16, 0, 0, 0, 0, 0, 0, 0, 1}, ones(9, 1.0);
  EXPECT_EQ(linalg_dot(big, ones), (1e16 + 1.0));
}

TEST(Matvec, ShortWeightsAndEmptyShapes) {
  std::vector<double> x{1, 2, 3, 4, 5, 6};
  MatrixView v{x.data(), 2, 3};
  // Two weights for three columns: the third column takes no part, so the rows give 1 + 2 = 3 and
  // 4 + 5 = 9. With no weights at all the result still has one zero per row.
  std::vector<double> w{1, 1};
  EXPECT_EQ(linalg_matvec(v, w), (std::vector<double>{3, 9}));
  EXPECT_EQ(linalg_matvec(v, {}), (std::vector<double>{0, 0}));
  // The buffer starts at 7 so that a kernel returning early on zero columns, without writing its
  // output, would be caught.
  std::vector<double> out{7, 7};
  linalg_matvec(MatrixView{x.data(), 2, 0}, w, out);
  EXPECT_EQ(out, (std::vector<double>{0, 0}));
}

TEST(Matvec, ParallelPathEqualsSerial) {
  // Each output is the dot product of one row, so dividing the rows among threads cannot change
  // its bits, and exact equality is the right check here.
  const std::size_t n = 32768, p = 5;
  auto x = fixtures::uniform(n * p, 1);
  auto w = fixtures::uniform(p, 2);
  auto out = linalg_matvec(MatrixView{x.data(), n, p}, w);
  // 997 is an odd prime, so the 33 sampled rows fall at varying offsets within blocks of any
  // power-of-two size instead of hitting only block starts.
  for (std::size_t i = 0; i < n; i += 997) EXPECT_EQ(out[i], linalg_dot({x.data() + i * p, p}, w));
}

TEST(TransposedProduct, BothPathsAgree) {
  for (std::size_t n : {819u, 820u}) {  // 819*5 = 4095 serial, 820*5 BLAS
    const std::size_t p = 5;
    auto x = fixtures::uniform(n * p, n);
    auto v = fixtures::uniform(n, 3);
    std::vector<double> out(p), ref(p, 0.0);
    linalg_matvec_t(MatrixView{x.data(), n, p}, v, out);
    // The reference adds row after row into ref. BLAS may group the same products differently,
    // hence the tolerance below instead of equality.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < p; ++j) ref[j] += x[i * p + j] * v[i];
    for (std::size_t j = 0; j < p; ++j) EXPECT_NEAR(out[j], ref[j], 1e-10);
  }
  // Zero rows with a null pointer is a valid input. The sum over nothing is zero, and it must
  // overwrite the old fives.
  std::vector<double> out{5, 5};
  linalg_xt_y(MatrixView{nullptr, 0, 2}, {}, out);
  EXPECT_EQ(out, (std::vector<double>{0, 0}));
}

TEST(Gram, SerialBlockAndBlasPathsAreSymmetricAndAgree) {
  struct Case {
    std::size_t n, p;
  };
  // By the conditions used below, 1023x4, 703x23 and 40x64 take the serial path, 1024x4 and 5000x3
  // reach the row limit, and 40x65 passes the column limit. Each cut thus has a size on both
  // sides.
  for (Case c : {Case{1023, 4}, Case{1024, 4}, Case{5000, 3}, Case{703, 23}, Case{40, 64}, Case{40, 65}}) {
    auto x = fixtures::uniform(c.n * c.p, c.n + c.p);
    std::vector<double> g(c.p * c.p);
    linalg_gram_matrix(MatrixView{x.data(), c.n, c.p}, g);
    auto ref = gram_reference(x, c.n, c.p);
    // This check covers every case, whatever its path; the tolerance leaves room for sums grouped
    // by blocks or by BLAS.
    for (std::size_t i = 0; i < c.p * c.p; ++i) EXPECT_NEAR(g[i], ref[i], 1e-9) << c.n << "x" << c.p;
    // The serial path adds the rows in order: the reference's bits.
    if (c.n < 1024 && c.p < 65)
      for (std::size_t j = 0; j < c.p; ++j)
        for (std::size_t k = j; k < c.p; ++k) EXPECT_EQ(g[j * c.p + k], ref[j * c.p + k]) << c.n << "x" << c.p;
    // Mirrored cells must match exactly, not just closely, since later code may read either
    // triangle. The check stops below 65 columns.
    if (c.p < 65)
      for (std::size_t i = 0; i < c.p; ++i)
        for (std::size_t j = 0; j < c.p; ++j) EXPECT_EQ(g[i * c.p + j], g[j * c.p + i]);
  }
  // The nines stand for old contents: a Gram matrix of no rows is zero, so the kernel has to clear
  // its output even when there is nothing to add.
  std::vector<double> g(4, 9.0);
  linalg_gram_matrix(MatrixView{nullptr, 0, 2}, g);
  EXPECT_EQ(g, (std::vector<double>(4, 0.0)));
}

TEST(ColumnStats, MeansAndFlooredDeviations) {
  // Neighbouring doubles near 1e6 are about 1.2e-10 apart. A mean that is off by one such step
  // gives a deviation of that size, which lies between the two limits checked below.
  std::vector<double> x(49, 1e6);
  MatrixView v{x.data(), 49, 1};
  auto m = linalg_column_means(v);
  auto s = linalg_column_stds(v, m);
  EXPECT_GT(s[0], 1e-15);  // the mean is the sum times 1/49, not exact
  EXPECT_LT(s[0], 1e-9);
  // Ten ones times 1/10 give exactly 1 in doubles, so the true deviation is 0 and the result is
  // the floor 1e-15. The floor lets callers divide by a deviation without meeting zero.
  std::vector<double> ones(10, 1.0);
  MatrixView o{ones.data(), 10, 1};
  EXPECT_EQ(linalg_column_stds(o, linalg_column_means(o))[0], 1e-15);
  // With no rows the mean is NaN, yet the deviation still comes back as the floor and does not
  // pass the NaN on.
  MatrixView empty{nullptr, 0, 3};
  auto em = linalg_column_means(empty);
  EXPECT_TRUE(std::isnan(em[1]));
  EXPECT_EQ(linalg_column_stds(empty, em)[2], 1e-15);
  // Block path (100000 cells) agrees with the serial one up to rounding.
  auto big = fixtures::uniform(50000 * 2, 5);
  auto bm = linalg_column_means(MatrixView{big.data(), 50000, 2});
  auto sm = linalg_column_means(MatrixView{big.data(), 49999, 2});
  // The two means differ by one row, which shifts the mean by 1/50000 of that row's distance from
  // it. The limit 1e-3 has to cover this shift as well as rounding.
  EXPECT_NEAR(bm[0], sm[0], 1e-3);
}

// The column-by-column loops, one sum at a time.
std::optional<std::vector<double>> textbook_cholesky(const std::vector<double>& a, std::size_t p) {
  // Row-major storage with the part above the diagonal left at zero. The vectors are compared
  // whole, so the tested factor must hold zeros there too.
  std::vector<double> l(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    // The squares are summed first and subtracted once. Subtracting them one by one from the
    // diagonal would round differently and break the exact comparison.
    double t = 0.0;
    for (std::size_t j = 0; j < i; ++j) t += l[i * p + j] * l[i * p + j];
    const double d = a[i * p + i] - t;
    // A pivot of zero or less means the matrix is not positive definite. Stopping here avoids the
    // root of a negative number and a division by zero in the column below.
    if (d <= 0.0) return std::nullopt;
    const double lii = std::sqrt(d);
    l[i * p + i] = lii;
    // Column i below the diagonal needs only columns 0 to i - 1 and the pivot just found, which is
    // why the factor is built from left to right.
    for (std::size_t f = i + 1; f < p; ++f) {
      double s = 0.0;
      for (std::size_t k = 0; k < i; ++k) s += l[f * p + k] * l[i * p + k];
      l[f * p + i] = (a[f * p + i] - s) / lii;
    }
  }
  return l;
}

TEST(Cholesky, SameBitsAsTheColumnLoops) {
  // Sizes around the four-row groups and past the pooled columns; a Gram
  // matrix plus a small ridge, and one that stops being positive definite
  // deep inside (a repeated column).
  for (std::size_t p : {1u, 5u, 7u, 130u, 301u}) {
    // The checks in this loop print no size of their own, so the trace names p when one fails.
    SCOPED_TRACE(p);
    // Twenty more rows than columns, so that random data gives a Gram matrix of full rank before
    // the ridge is added.
    const std::size_t n = p + 20;
    auto x = fixtures::uniform(n * p, p);
    std::vector<double> g(p * p, 0.0);
    for (std::size_t r = 0; r < n; ++r)
      for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) g[i * p + j] += x[r * p + i] * x[r * p + j];
    std::vector<double> ridge = g;
    for (std::size_t i = 0; i < p; ++i) ridge[i * p + i] += 1e-3;
    // Compares two optionals: either both factorizations refuse the matrix, or their factors agree
    // element by element without tolerance.
    EXPECT_EQ(cholesky_factor(ridge, p), textbook_cholesky(ridge, p));
    // Only p = 301 is large enough to hold column 250. Making it a copy of column 200 gives a
    // pivot of zero in exact arithmetic, and rounding decides its sign. The test therefore asks
    // that both routines reach the same verdict, not that they reject.
    if (p > 200) {
      std::vector<double> repeated = g;
      for (std::size_t i = 0; i < p; ++i) repeated[250 * p + i] = repeated[i * p + 250] = g[200 * p + i];
      // The loop above has just put g[200, 250] on this diagonal cell. A true copy of column 200
      // needs g[200, 200] there, so this line must come after the loop.
      repeated[250 * p + 250] = g[200 * p + 200];
      EXPECT_EQ(cholesky_factor(repeated, p).has_value(), textbook_cholesky(repeated, p).has_value());
    }
  }
}

TEST(Cholesky, WorkedExampleAndRejections) {
  // The matrix is 4, 2 over 2, 3. The first pivot is sqrt(4) = 2, the entry below it 2 / 2 = 1,
  // and the last pivot sqrt(3 - 1) = sqrt(2). Index 1 of the factor is the cell above the
  // diagonal.
  std::vector<double> a{4, 2, 2, 3};
  auto l = cholesky_factor(a, 2);
  ASSERT_TRUE(l);
  EXPECT_EQ((*l)[0], 2.0);
  EXPECT_EQ((*l)[2], 1.0);
  EXPECT_EQ((*l)[3], std::sqrt(2.0));
  // The solution is (0.5, 0), since 4 * 0.5 = 2 and 2 * 0.5 = 1.
  auto x = cholesky_solve(a, 2, std::vector<double>{2, 1});
  ASSERT_TRUE(x);
  EXPECT_DOUBLE_EQ((*x)[0], 0.5);
  EXPECT_NEAR((*x)[1], 0.0, 1e-15);
  // Only the lower triangle is read: putting 99 above the diagonal must leave the solution
  // unchanged to the last bit.
  std::vector<double> upper_changed{4, 99, 2, 3};
  EXPECT_EQ(*cholesky_solve(upper_changed, 2, std::vector<double>{2, 1}), *x);
  // The first matrix fails at the second pivot, 1 - 1 = 0. The other two fail at once, on a pivot
  // of 0 and of -1.
  for (auto bad : {std::vector<double>{1, 1, 1, 1}, std::vector<double>{0, 0, 0, 1}, std::vector<double>{-1, 0, 0, 1}})
    EXPECT_FALSE(cholesky_solve(bad, 2, std::vector<double>{1, 1}));
  // A system of order zero counts as solved with an empty answer, which is distinct from the
  // missing value that signals rejection.
  auto empty = cholesky_solve({}, 0, {});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(GramSchmidtQr, DependentColumnLeavesAZeroPivot) {
  // Both columns are (1, 0). The second projects onto the first with coefficient 1 and leaves
  // nothing, so R is 1, 1 over 0, 0 and the dependence shows as a zero on its diagonal.
  std::vector<double> x{1, 1, 0, 0};
  auto f = linalg_qr_mgs(MatrixView{x.data(), 2, 2});
  EXPECT_EQ(f.r, (std::vector<double>{1, 1, 0, 0}));
}

TEST(Eigen, WorkedExamples) {
  // LAPACK's order: increasing values, each with its unit vector.
  auto e = linalg_symmetric_eigen(std::vector<double>{2, 1, 1, 2}, 2);
  EXPECT_NEAR(e.values[0], 1.0, 1e-15);
  EXPECT_NEAR(e.values[1], 3.0, 1e-15);
  // Vectors are stored by column: entries 0 and 2 belong to value 1 and entries 1 and 3 to value
  // 3. An eigenvector's sign is arbitrary, so the test checks magnitudes and the relation between
  // the two entries, never a sign.
  const double h = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(std::fabs(e.vectors[0]), h, 1e-15);
  EXPECT_NEAR(e.vectors[0], -e.vectors[2], 1e-15);
  EXPECT_NEAR(std::fabs(e.vectors[1]), h, 1e-15);
  EXPECT_NEAR(e.vectors[1], e.vectors[3], 1e-15);
  EXPECT_EQ(linalg_symmetric_eigen(std::vector<double>{3, 0, 0, 1}, 2).values, (std::vector<double>{1, 3}));
  // For the diagonal 1, 9, 4 the last argument keeps the two largest values, still in increasing
  // order. The vectors then form a 3x2 array, with row i and column c at i * 2 + c.
  auto top = linalg_symmetric_eigen(std::vector<double>{1, 0, 0, 0, 9, 0, 0, 0, 4}, 3, 2);
  EXPECT_EQ(top.values, (std::vector<double>{4, 9}));
  ASSERT_EQ(top.vectors.size(), 6u);
  EXPECT_EQ(std::fabs(top.vectors[2 * 2 + 0]), 1.0);  // value 4: the third axis
  EXPECT_EQ(std::fabs(top.vectors[1 * 2 + 1]), 1.0);  // value 9: the second
  auto one = linalg_symmetric_eigen(std::vector<double>{5}, 1);
  EXPECT_EQ(one.values, std::vector<double>{5});
  EXPECT_EQ(std::fabs(one.vectors[0]), 1.0);
  EXPECT_TRUE(linalg_symmetric_eigen({}, 0).values.empty());
}

TEST(ThinSvd, WideTallAndZero) {
  // diag(3, 2) padded with a zero row, and its transpose.
  std::vector<double> a{3, 0, 0, 2, 0, 0};
  for (bool wide : {false, true}) {
    std::vector<double> m = a;
    if (wide) m = {3, 0, 0, 0, 2, 0};
    // The decomposition gets a writable pointer, so it works on a copy and m stays intact for the
    // reconstruction check.
    std::vector<double> work = m;
    auto r = wide ? linalg_thin_svd(work.data(), 2, 3, true) : linalg_thin_svd(work.data(), 3, 2, true);
    ASSERT_EQ(r.k, 2u);
    EXPECT_NEAR(r.s[0], 3.0, 1e-15);
    EXPECT_NEAR(r.s[1], 2.0, 1e-15);
    // U S Vᵀ gives the matrix back.
    const std::size_t rows = wide ? 2 : 3, cols = wide ? 3 : 2;
    for (std::size_t i = 0; i < rows; ++i)
      for (std::size_t j = 0; j < cols; ++j) {
        // Testing the product instead of U and Vᵀ themselves allows a singular pair to flip both
        // its signs. U has k columns and Vᵀ has k rows, with k = 2 in both shapes.
        double v = 0.0;
        for (std::size_t c = 0; c < 2; ++c) v += r.u[i * 2 + c] * r.s[c] * r.vt[c * cols + j];
        EXPECT_NEAR(v, m[i * cols + j], 1e-14);
      }
  }
  std::vector<double> zeros(6, 0.0);
  // The last argument is false, so only the values are computed and U stays empty. A zero matrix
  // still reports two values, both zero.
  auto z = linalg_thin_svd(zeros.data(), 3, 2, false);
  EXPECT_EQ(z.s, (std::vector<double>{0, 0}));
  EXPECT_TRUE(z.u.empty());
  EXPECT_EQ(linalg_thin_svd(nullptr, 0, 2, true).k, 0u);
}

TEST(RandomizedSvd, DeterministicAndAccurateOnLowRank) {
  const std::size_t n = 60, d = 8;
  // The product of a 60x2 and a 2x8 matrix has rank 2 at most, so two singular values describe the
  // data completely and the randomized result can be held to rounding accuracy.
  auto u = fixtures::uniform(n * 2, 11), v = fixtures::uniform(2 * d, 12);
  std::vector<double> x(n * d, 0.0);
  linalg_matrix_product(u, n, 2, v, d, x);
  auto a = linalg_randomized_svd(x, n, d, 2, 4, 2);
  // The same call twice must give identical bits, so the random numbers inside may not depend on
  // state left over from an earlier call.
  auto b = linalg_randomized_svd(x, n, d, 2, 4, 2);
  EXPECT_EQ(a.s, b.s);
  EXPECT_EQ(a.u, b.u);
  std::vector<double> copy = x;
  auto exact = linalg_thin_svd(copy.data(), n, d, false);
  EXPECT_NEAR(a.s[0], exact.s[0], 1e-12 * exact.s[0]);
  // The error of a small singular value scales with the size of the whole matrix, so the tolerance
  // uses the largest value here as well.
  EXPECT_NEAR(a.s[1], exact.s[1], 1e-12 * exact.s[0]);
  // The panels' norm floor follows the data's size: the same data times
  // 1e-100 (far below any absolute floor) gives the same values times 1e-100.
  std::vector<double> tiny = x;
  for (double& t : tiny) t *= 1e-100;
  auto small = linalg_randomized_svd(tiny, n, d, 2, 4, 2);
  EXPECT_NEAR(small.s[0] / 1e-100, a.s[0], 1e-12 * a.s[0]);
  EXPECT_NEAR(small.s[1] / 1e-100, a.s[1], 1e-12 * a.s[0]);
  // Asking for no components is allowed and gives empty results.
  auto empty = linalg_randomized_svd(x, n, d, 0, 4, 2);
  EXPECT_TRUE(empty.s.empty());
  EXPECT_TRUE(empty.u.empty());
}

TEST(Products, SerialAndBlasAgree) {
  // 15*16*17 = 4080 serial; 16*16*17 = 4352 BLAS.
  for (std::size_t r : {15u, 16u}) {
    const std::size_t s = 16, t = 17;
    auto a = fixtures::uniform(r * s, r), b = fixtures::uniform(s * t, 2);
    std::vector<double> out(r * t), ref(r * t, 0.0);
    linalg_matrix_product(a, r, s, b, t, out);
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < s; ++j)
        for (std::size_t c = 0; c < t; ++c) ref[i * t + c] += a[i * s + j] * b[j * t + c];
    for (std::size_t i = 0; i < r * t; ++i) EXPECT_NEAR(out[i], ref[i], 1e-12);
    // For the transposed product the second factor shares the r rows of a, and the result is s x
    // t.
    auto bt = fixtures::uniform(r * t, 3);
    std::vector<double> tout(s * t), tref(s * t, 0.0);
    linalg_matmul_transposed(a, r, s, bt, t, tout);
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < s; ++j)
        for (std::size_t c = 0; c < t; ++c) tref[j * t + c] += a[i * s + j] * bt[i * t + c];
    for (std::size_t i = 0; i < s * t; ++i) EXPECT_NEAR(tout[i], tref[i], 1e-12);
  }
  // With an inner dimension of zero the 2x3 result is a sum of no terms, so the ones have to be
  // replaced by zeros.
  std::vector<double> out(6, 1.0);
  linalg_matrix_product({}, 2, 0, {}, 3, out);
  EXPECT_EQ(out, std::vector<double>(6, 0.0));
}

TEST(Labels, ClassListAndIndex) {
  std::vector<std::int32_t> l{3, -1, 3, 0, -1};
  auto c = unique_sorted_labels(l);
  EXPECT_EQ(c, (std::vector<std::int32_t>{-1, 0, 3}));
  // The result is the label's position in the sorted list, and -1 for a label that is absent. The
  // -1 is no label here, although -1 also occurs among the labels.
  EXPECT_EQ(class_index(c, 3), 2);
  EXPECT_EQ(class_index(c, 2), -1);
  EXPECT_TRUE(unique_sorted_labels({}).empty());
  // Around the count where the one-pass set gives way to a sort.
  for (std::int32_t distinct : {63, 64, 65, 300}) {
    std::vector<std::int32_t> many;
    // 37 shares no factor with 63, 64, 65 or 300, so each run of that many steps visits each
    // residue once, out of order. The list holds exactly the wanted number of distinct labels,
    // five times each, with negative ones and gaps of 1000.
    for (std::int32_t i = 0; i < 5 * distinct; ++i) many.push_back(((i * 37) % distinct) * 1000 - 7000);
    std::vector<std::int32_t> want(many);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    EXPECT_EQ(unique_sorted_labels(many), want) << distinct;
  }
}

TEST(Resample, AliasTableRules) {
  std::uint64_t state = 0xCAFEBABE12345678ULL;
  std::uint64_t expect_state = state;
  // Steps a copy of the seed, so the value after one step is known without touching the states
  // used below.
  const std::uint64_t first = splitmix_step(expect_state);
  std::vector<double> w{0.0, 1.0, 3.0, 0.0};
  std::uint64_t s1 = 0xCAFEBABE12345678ULL, s2 = s1;
  auto a = adaboost_weighted_resample(4, w, s1);
  auto b = adaboost_weighted_resample(4, w, s2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(s1, s2);
  // Rows 0 and 3 have zero weight and must never be drawn.
  for (auto i : a) EXPECT_TRUE(i == 1 || i == 2);
  // One call advances by exactly n steps; the first draw uses one step from the seed.
  std::uint64_t probe = 0xCAFEBABE12345678ULL;
  adaboost_weighted_resample(1, std::vector<double>{1.0}, probe);
  EXPECT_EQ(probe, first);
  // Drawing nothing must not advance the generator, or later draws would depend on empty calls.
  std::uint64_t untouched = 7;
  EXPECT_TRUE(adaboost_weighted_resample(0, {}, untouched).empty());
  EXPECT_EQ(untouched, 7u);
  // All-zero weights: every draw is its slot, uniform over the rows.
  std::uint64_t z = 1;
  std::vector<std::size_t> counts(4, 0);
  for (auto i : adaboost_weighted_resample(4000, std::vector<double>(4000, 0.0), z)) counts[i % 4]++;
  // About 1000 of the 4000 draws are expected in each group, with a standard deviation near 27, so
  // the limit of 800 leaves ample room for chance.
  for (auto c : counts) EXPECT_GT(c, 800u);
}

TEST(QuantileGrid, PositionsAndOrder) {
  struct Case {
    std::size_t rows, quantiles;
    std::vector<double> expect;
  };
  for (const Case& c : {Case{5, 3, {0, 2, 4}}, Case{4, 3, {0, 2, 3}}, Case{3, 5, {0, 1, 1, 2, 2}}, Case{7, 1, {0}},
                        Case{7, 2, {0, 6}}, Case{7, 0, {}}}) {
    std::vector<double> col(c.rows);
    // The column runs downwards, so the grid must sort it. After sorting, each value equals its
    // own position, and the expected lists can be read as positions: for 4 rows and 3 quantiles 0,
    // 1.5 and 3 round to 0, 2 and 3.
    for (std::size_t i = 0; i < c.rows; ++i) col[i] = static_cast<double>(c.rows - 1 - i);  // reversed
    EXPECT_EQ(quantile_column_grid(MatrixView{col.data(), c.rows, 1}, c.quantiles, 0), c.expect);
  }
  // Quotient first: 12 rows, 23 quantiles, entry 15 takes position 7.
  std::vector<double> twelve(12);
  for (int i = 0; i < 12; ++i) twelve[i] = i;
  // Exactly, 15 / 22 * 11 is 7.5, which would round up to 8. Dividing first lands just below 7.5
  // and gives 7, so reordering the arithmetic changes the grid.
  EXPECT_EQ(quantile_column_grid(MatrixView{twelve.data(), 12, 1}, 23, 0)[15], 7.0);
  // 1001 rows, 1000 quantiles: position 500 is skipped.
  std::vector<double> big(1001);
  for (int i = 0; i < 1001; ++i) big[i] = i;
  // Entry 499 lies at 499 / 999 * 1000 = 499.4995 and rounds down, while entry 500 lies at
  // 500.5005 and rounds up to 501.
  auto g = quantile_column_grid(MatrixView{big.data(), 1001, 1}, 1000, 0);
  EXPECT_EQ(g[499], 499.0);
  EXPECT_EQ(g[500], 501.0);
  // Second column of a 2-column matrix, signed zeros in row order, infinities at the ends, NaN last.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  std::vector<double> m{9, -0.0, 9, inf, 9, 0.0, 9, nan, 9, -inf};
  auto grid = quantile_column_grid(MatrixView{m.data(), 5, 2}, 5, 1);
  EXPECT_EQ(grid[0], -inf);
  // -0.0 and 0.0 compare equal, so only the sign bit shows that the sort kept them in row order.
  EXPECT_TRUE(std::signbit(grid[1]));
  EXPECT_FALSE(std::signbit(grid[2]));
  EXPECT_EQ(grid[3], inf);
  EXPECT_TRUE(std::isnan(grid[4]));
  EXPECT_TRUE(quantile_column_grid(MatrixView{nullptr, 0, 1}, 3, 0).empty());
}

// Selection must give what the stable NaN-last sort gives, zero signs included.
TEST(MedianNanLast, MatchesStableSortReference) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // Takes its argument by value, so sorting leaves the case itself untouched. NaNs count towards
  // the length: 1, NaN, 2 sorts to 1, 2, NaN and the median is 2, while NaN, 1 averages to NaN.
  const auto reference = [](std::vector<double> v) {
    sort_nan_last(v);
    const std::size_t k = v.size() / 2;
    return v.size() % 2 == 1 ? v[k] : (v[k - 1] + v[k]) * 0.5;
  };
  // Plain equality would fail on two NaNs and would accept zeros of opposite sign; this treats
  // both the other way.
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  std::vector<std::vector<double>> cases = {
      {3.0},        {2.0, 1.0},          {-0.0, 0.0},          {0.0, -0.0},     {0.0, -0.0, 1.0, -1.0},
      {nan, 1.0},   {nan, nan, 1.0},     {1.0, nan, 2.0},      {-0.0, -0.0, 5.0}, {INFINITY, -INFINITY, 0.0, -0.0}};
  std::uint64_t seed = 7;
  for (std::size_t n : {9u, 10u, 101u, 1000u}) {
    std::vector<double> v = fixtures::uniform(n, seed);
    // Plants zeros of alternating sign at each seventh place. The NaN at index 3 misses those
    // places.
    for (std::size_t i = 0; i < n; i += 7) v[i] = (i % 2) ? 0.0 : -0.0;
    if (n > 100) v[3] = nan;
    cases.push_back(v);
  }
  // One scratch buffer serves cases of different lengths, so contents left from an earlier call
  // must not influence a later one.
  std::vector<double> scratch;
  for (const auto& c : cases) EXPECT_TRUE(same(median_nan_last(c, scratch), reference(c))) << c.size();
  EXPECT_TRUE(std::isnan(median_nan_last({}, scratch)));
  // Each case is copied, since the in-place version may reorder what it is given.
  for (auto c : cases) {
    const double want = reference(c);
    if (!same(median_nan_last_in_place(c), want)) EXPECT_EQ(want, 0.0);  // only a zero's sign may differ
  }
}

// The magnitudes' median by their leading bits is the selection's median,
// whatever the spread: equal values, one bucket, many, zeros, infinities.
TEST(MedianOfMagnitudes, EqualsTheSelection) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::vector<double>> cases = {{3.0},       {2.0, 1.0},         {0.0, 0.0},       {5.0, 5.0, 5.0, 5.0},
                                            {inf, 1.0},  {inf, inf, 0.0},    {1e-300, 1e300},  {0.0, 1e-320, 2.0}};
  std::uint64_t seed = 3;
  for (std::size_t n : {2u, 9u, 10u, 101u, 1000u, 65537u, 200000u}) {
    std::vector<double> v = fixtures::uniform(n, seed++);
    for (double& x : v) x = std::fabs(x);
    cases.push_back(v);
    // Works on the magnitudes already in v. A step of about 0.017 in x doubles the result, so the
    // values spread over many exponents.
    for (double& x : v) x = std::exp(40.0 * x);  // many octaves
    cases.push_back(v);
    // Doubles just above 1 are about 2.2e-16 apart, so the three values are distinct but differ
    // only in their lowest bits. The leading bits alone cannot separate them.
    for (std::size_t i = 0; i < n; ++i) v[i] = 1.0 + static_cast<double>(i % 3) * 1e-15;  // one bucket
    cases.push_back(v);
  }
  for (const auto& c : cases) {
    std::vector<double> copy = c;
    const double want = median_nan_last_in_place(copy);
    EXPECT_EQ(median_of_magnitudes(c), want) << c.size();
    // The same values as differences from zero, never held.
    const std::vector<double> zeros(c.size(), 0.0);
    // Subtracting zero changes no value, so the median must equal the one above, and the flag must
    // turn false as soon as one value is infinite.
    const MagnitudeMedian m = median_abs_difference(c, zeros);
    EXPECT_EQ(m.median, want) << c.size();
    EXPECT_EQ(m.finite, std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); }));
  }
  EXPECT_TRUE(std::isnan(median_of_magnitudes({})));
  const double nan = std::nan("");
  // The NaNs sort last and fill the middle place of 1, NaN, NaN, so the median is NaN as well.
  const std::vector<double> with_nan = {1.0, nan, nan}, none = {0.0, 0.0, 0.0};
  EXPECT_TRUE(std::isnan(median_abs_difference(with_nan, none).median));
  EXPECT_FALSE(median_abs_difference(with_nan, none).finite);
}

TEST(AxpyDot, EqualsUpdateThenDot) {
  // The sizes cover no elements, fewer than the eight accumulators, exactly eight, and whole
  // groups with 4 and 5 left over.
  for (std::size_t n : {0u, 3u, 8u, 20u, 53u}) {
    const std::vector<double> x = fixtures::uniform(n, 11 + n);
    // w2 copies w before the call changes it, so the separate update below starts from the same
    // values.
    std::vector<double> w = fixtures::uniform(n, 5 + n), w2 = w;
    const double got = linalg_axpy_dot(-0.37, x, w);
    for (std::size_t j = 0; j < n; ++j) w2[j] += -0.37 * x[j];
    // The returned value uses the updated w, and its products must be grouped as linalg_dot groups
    // them, or the last bits would differ.
    EXPECT_EQ(got, linalg_dot(x, w2)) << n;
    EXPECT_EQ(w, w2) << n;
  }
}
