// Pooled products of tall matrices: the plain product up to rounding, and
// the same bits whatever the number of threads.
#include "ml/linalg/block_products.hpp"
#include "ml/linalg/decomposition.hpp"
#include "ml/linalg/random.hpp"

#include "fixtures.hpp"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <vector>

using namespace zq::ml::linalg;
namespace fixtures = zq::ml::fixtures;

namespace {

// Runs fn in a task arena with a single slot, which the calling thread takes, so parallel loops
// inside fn get no worker to share with. The result comes back by value.
template <class Fn>
auto on_one_thread(Fn&& fn) {
  tbb::task_arena one(1);
  return one.execute(fn);
}

struct Shape {
  std::size_t r, s, t;
};

// Small (one BLAS call), pooled (blocks and chunks, a ragged last block) and
// wide (one BLAS call again).
constexpr Shape kShapes[] = {{30, 7, 5}, {20011, 13, 9}, {70000, 40, 20}, {3000, 150, 120}};

}  // namespace

TEST(TallProducts, MatchThePlainProductsAndIgnoreTheThreadCount) {
  for (Shape sh : kShapes) {
    SCOPED_TRACE(testing::Message() << sh.r << " x " << sh.s << " x " << sh.t);
    const auto a = fixtures::uniform(sh.r * sh.s, sh.r + sh.s), b = fixtures::uniform(sh.s * sh.t, 5), c = fixtures::uniform(sh.r * sh.t, 6);
    std::vector<double> ab(sh.r * sh.t), atc(sh.s * sh.t);
    tall_product(a.data(), sh.r, sh.s, b.data(), sh.t, ab.data());
    tall_transposed_product(a.data(), sh.r, sh.s, c.data(), sh.t, atc.data());
    // One row in 997 is checked: for the 20011-row shape that is 21 rows, 0 to 19940, over their
    // full width.
    for (std::size_t i = 0; i < sh.r; i += 997)
      for (std::size_t j = 0; j < sh.t; ++j) {
        double want = 0.0;
        for (std::size_t k = 0; k < sh.s; ++k) want += a[i * sh.s + k] * b[k * sh.t + j];
        // The allowed error grows with the s terms summed into an entry, to 1.3e-11 for s = 13.
        EXPECT_NEAR(ab[i * sh.t + j], want, 1e-12 * static_cast<double>(sh.s));
      }
    for (std::size_t i = 0; i < sh.s; ++i)
      for (std::size_t j = 0; j < sh.t; ++j) {
        double want = 0.0;
        for (std::size_t k = 0; k < sh.r; ++k) want += a[k * sh.s + i] * c[k * sh.t + j];
        // An entry here sums over the rows, so the bound scales with r: 70000 rows allow 7e-9.
        EXPECT_NEAR(atc[i * sh.t + j], want, 1e-13 * static_cast<double>(sh.r));
      }
    const auto serial = on_one_thread([&] {
      std::vector<double> ab1(sh.r * sh.t), atc1(sh.s * sh.t);
      tall_product(a.data(), sh.r, sh.s, b.data(), sh.t, ab1.data());
      tall_transposed_product(a.data(), sh.r, sh.s, c.data(), sh.t, atc1.data());
      return std::make_pair(ab1, atc1);
    });
    // The tolerances above would accept sums grouped differently per thread count. These exact
    // comparisons do not, since regrouping a floating-point sum can change its last bits.
    EXPECT_EQ(serial.first, ab);
    EXPECT_EQ(serial.second, atc);
  }
}

TEST(RandomizedSvd, SameBitsOnOneThreadAndOnThePool) {
  const std::size_t n = 30000, d = 24;
  const auto x = fixtures::uniform(n * d, 9);
  const SvdResult pooled = linalg_randomized_svd(x, n, d, 5, 10, 4);
  const SvdResult serial = on_one_thread([&] { return linalg_randomized_svd(x, n, d, 5, 10, 4); });
  // Exact equality of the factors also pins the signs of the singular vectors, which a check of
  // the rebuilt matrix would let flip.
  EXPECT_EQ(pooled.s, serial.s);
  EXPECT_EQ(pooled.vt, serial.vt);
  EXPECT_EQ(pooled.u, serial.u);
}
