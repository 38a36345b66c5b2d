// The vectorised Gram-Schmidt and Jacobi kernels against the textbook loops
// they replace: the same operations in the same order, so the same bits.
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/gram_schmidt.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linalg/solve.hpp"

#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zq::ml::linalg;
namespace fixtures = zq::ml::fixtures;

namespace {

// Column by column on the row-major matrix: project out each earlier column,
// then divide by the norm.
QrFactors textbook_mgs(const std::vector<double>& x, std::size_t n, std::size_t p) {
  QrFactors f{x, std::vector<double>(p * p, 0.0)};
  auto& q = f.q;
  for (std::size_t i = 0; i < p; ++i) {
    for (std::size_t c = 0; c < i; ++c) {
      double s = 0.0;
      for (std::size_t r = 0; r < n; ++r) s += q[r * p + c] * q[r * p + i];
      f.r[c * p + i] = s;
      for (std::size_t r = 0; r < n; ++r) q[r * p + i] -= q[r * p + c] * s;
    }
    double ss = 0.0;
    for (std::size_t r = 0; r < n; ++r) ss += q[r * p + i] * q[r * p + i];
    const double norm = std::sqrt(ss);
    f.r[i * p + i] = norm;
    if (norm > 1e-15) {
      const double inv = 1.0 / norm;
      for (std::size_t r = 0; r < n; ++r) q[r * p + i] *= inv;
    }
  }
  return f;
}

EigenResult textbook_jacobi(std::vector<double> a, std::size_t m) {
  std::vector<double> v(m * m, 0.0);
  for (std::size_t i = 0; i < m; ++i) v[i * m + i] = 1.0;
  for (int sweep = 1; m >= 2 && sweep <= 100; ++sweep) {
    double off = 0.0;
    for (std::size_t p = 0; p < m; ++p)
      for (std::size_t q = p + 1; q < m; ++q) off = std::max(off, std::fabs(a[p * m + q]));
    if (off < 1e-14) break;
    for (std::size_t p = 0; p + 1 < m; ++p)
      for (std::size_t q = p + 1; q < m; ++q) {
        const double h = a[p * m + q];
        if (std::fabs(h) < 1e-15) continue;
        const double theta = (a[q * m + q] - a[p * m + p]) / (h + h);
        const double t = theta >= 0.0 ? 1.0 / (theta + std::sqrt(theta * theta + 1.0))
                                      : -1.0 / (std::sqrt(theta * theta + 1.0) - theta);
        a[p * m + p] -= t * h;
        a[q * m + q] += t * h;
        a[p * m + q] = a[q * m + p] = 0.0;
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (std::size_t l = 0; l < m; ++l) {
          if (l == p || l == q) continue;
          const double x = a[l * m + p], y = a[l * m + q];
          a[l * m + p] = a[p * m + l] = c * x - s * y;
          a[l * m + q] = a[q * m + l] = s * x + c * y;
        }
        for (std::size_t r = 0; r < m; ++r) {
          const double x = v[r * m + p], y = v[r * m + q];
          v[r * m + p] = c * x - s * y;
          v[r * m + q] = s * x + c * y;
        }
      }
  }
  EigenResult out{std::vector<double>(m), std::move(v)};
  for (std::size_t i = 0; i < m; ++i) out.values[i] = a[i * m + i];
  return out;
}

struct Shape {
  std::size_t n, p;
};

}  // namespace

TEST(GramSchmidt, SameBitsAsTheColumnLoops) {
  // Widths around the four-lane groups, a column repeated (its residual
  // stays below the norm floor) and a zero column; tall ones take the
  // column-major path with groups of one to four later columns.
  for (Shape s : {Shape{1, 1}, Shape{7, 3}, Shape{50, 4}, Shape{50, 5}, Shape{333, 9}, Shape{1000, 20}, Shape{3, 6},
                  Shape{40, 37}, Shape{65536, 2}, Shape{70001, 11}, Shape{65536, 30}}) {
    SCOPED_TRACE(testing::Message() << s.n << " x " << s.p);
    auto x = fixtures::uniform(s.n * s.p, s.n * 31 + s.p);
    if (s.p >= 5)
      for (std::size_t r = 0; r < s.n; ++r) {
        x[r * s.p + 2] = x[r * s.p];
        x[r * s.p + 4] = 0.0;
      }
    const QrFactors want = textbook_mgs(x, s.n, s.p);
    const QrFactors got = linalg_qr_mgs(MatrixView{x.data(), s.n, s.p});
    EXPECT_EQ(got.q, want.q);
    EXPECT_EQ(got.r, want.r);
    std::vector<double> in_place = x;
    orthonormalise_columns(in_place.data(), s.n, s.p);
    EXPECT_EQ(in_place, want.q);
  }
}

TEST(Eigen, SameBitsAsTheTextbookRotations) {
  // Sizes around the four-lane groups; a covariance-like matrix (a Gram
  // matrix plus a spread diagonal); and one whose triangles differ in the
  // last bits, as the covariance of a centred Gram matrix can: the rotations
  // read the same triangle as the textbook loops.
  for (std::size_t m : {2u, 3u, 4u, 5u, 9u, 31u}) {
    SCOPED_TRACE(m);
    const std::size_t n = 3 * m;
    auto x = fixtures::uniform(n * m, m);
    std::vector<double> g(m * m, 0.0);
    for (std::size_t r = 0; r < n; ++r)
      for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) g[i * m + j] += x[r * m + i] * x[r * m + j];
    for (std::size_t i = 0; i < m; ++i) g[i * m + i] += static_cast<double>(i);
    for (bool skew : {false, true}) {
      std::vector<double> a = g;
      if (skew)
        for (std::size_t i = 0; i < m; ++i)
          for (std::size_t j = 0; j < i; ++j) a[i * m + j] = std::nextafter(a[i * m + j], 1e9);
      const EigenResult want = textbook_jacobi(a, m);
      const EigenResult got = linalg_symmetric_eigen(a, m);
      EXPECT_EQ(got.values, want.values);
      EXPECT_EQ(got.vectors, want.vectors);
    }
  }
}
