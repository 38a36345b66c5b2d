// The vectorised Gram-Schmidt kernels against the textbook loops they
// replace: the same operations in the same order, so the same bits.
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
