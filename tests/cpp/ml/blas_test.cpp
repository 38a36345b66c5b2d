// Products through the serial BLAS, tiled over the pool: the plain product up
// to rounding, the same bits on one thread and on the pool, and the products
// computed without the BLAS (for calls that find no room for a work space)
// equal to them up to rounding.
#include "ml/linalg/blas.hpp"

#include "fixtures.hpp"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <utility>
#include <vector>

namespace blas = zq::ml::linalg::blas;
namespace fixtures = zq::ml::fixtures;

namespace {

struct Product {
  std::size_t m, n, k;
  CBLAS_TRANSPOSE ta, tb;
  double beta;
};

// One call (small), tiled with ragged tiles in both directions, tall and
// narrow, every transposition, an output added to, and small outputs of a
// long inner dimension (cut along it, a ragged last chunk).
constexpr Product kProducts[] = {
    {7, 5, 3, CblasNoTrans, CblasNoTrans, 0.0},     {301, 257, 190, CblasNoTrans, CblasNoTrans, 0.0},
    {301, 257, 190, CblasTrans, CblasNoTrans, 0.5}, {301, 257, 190, CblasNoTrans, CblasTrans, 0.0},
    {301, 257, 190, CblasTrans, CblasTrans, 1.0},   {20011, 9, 70, CblasNoTrans, CblasTrans, 0.0},
    {40, 30, 50001, CblasTrans, CblasNoTrans, 0.5}, {40, 30, 50001, CblasNoTrans, CblasTrans, 0.0},
};

std::vector<double> product(const Product& p, const std::vector<double>& a, const std::vector<double>& b,
                            std::vector<double> c, bool blas_calls = true) {
  const std::size_t lda = p.ta == CblasNoTrans ? p.k : p.m, ldb = p.tb == CblasNoTrans ? p.n : p.k;
  if (blas_calls)
    blas::gemm(p.ta, p.tb, p.m, p.n, p.k, 1.5, a.data(), lda, b.data(), ldb, p.beta, c.data(), p.n);
  else
    blas::gemm_without_blas(p.ta, p.tb, p.m, p.n, p.k, 1.5, a.data(), lda, b.data(), ldb, p.beta, c.data(), p.n);
  return c;
}

template <class Fn>
auto on_one_thread(Fn&& fn) {
  tbb::task_arena one(1);
  return one.execute(fn);
}

}  // namespace

TEST(Blas, TiledProductsMatchThePlainProductOnAnyNumberOfThreads) {
  for (const Product& p : kProducts) {
    SCOPED_TRACE(testing::Message() << p.m << " x " << p.n << " x " << p.k << " " << p.ta << p.tb);
    const auto a = fixtures::uniform(p.m * p.k, 1), b = fixtures::uniform(p.k * p.n, 2);
    const auto c0 = fixtures::uniform(p.m * p.n, 3);
    const auto pooled = product(p, a, b, c0);
    EXPECT_EQ(on_one_thread([&] { return product(p, a, b, c0); }), pooled);
    const auto plain = product(p, a, b, c0, false);
    for (std::size_t i = 0; i < pooled.size(); i += 7)
      EXPECT_NEAR(pooled[i], plain[i], 1e-12 * static_cast<double>(p.k));
  }
}

TEST(Blas, TiledRankUpdateFillsTheUpperTriangleOnAnyNumberOfThreads) {
  // One call, tiles of the triangle, and a tall table cut along its rows.
  for (auto [p, rows] : {std::pair<std::size_t, std::size_t>{5, 400}, {70, 400}, {333, 400}, {50, 60001}}) {
    SCOPED_TRACE(testing::Message() << p << " x " << rows);
    const auto a = fixtures::uniform(rows * p, 4);
    const std::vector<double> marked(p * p, -7.0);
    auto update = [&](bool blas_calls) {
      std::vector<double> c = marked;
      if (blas_calls)
        blas::syrk_upper_transposed(p, rows, 1.0, a.data(), p, 0.0, c.data(), p);
      else
        blas::syrk_upper_transposed_without_blas(p, rows, 1.0, a.data(), p, 0.0, c.data(), p);
      return c;
    };
    const auto pooled = update(true);
    EXPECT_EQ(on_one_thread([&] { return update(true); }), pooled);
    const auto plain = update(false);
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < p; ++j) {
        if (j < i) {
          EXPECT_EQ(pooled[i * p + j], -7.0);  // the lower triangle is left alone
          continue;
        }
        EXPECT_NEAR(pooled[i * p + j], plain[i * p + j], 1e-12 * static_cast<double>(rows));
      }
  }
}

TEST(Blas, CallsFromManyThreadsAtOnceNeverShareAWorkSpace) {
  // The serial build's own table lets two calls that start or end together
  // take the same work space; every product must come out alike.
  constexpr std::size_t n = 160, calls = 96;
  const auto a = fixtures::uniform(n * n, 6), b = fixtures::uniform(n * n, 7);
  std::vector<std::vector<double>> out(calls, std::vector<double>(n * n));
  tbb::parallel_for(std::size_t{0}, calls, [&](std::size_t i) {
    if (i % 2 == 0)
      blas::gemm(CblasNoTrans, CblasTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, out[i].data(), n);
    else
      blas::syrk_upper_transposed(n, n, 1.0, a.data(), n, 0.0, out[i].data(), n);
  });
  for (std::size_t i = 2; i < calls; ++i) EXPECT_EQ(out[i], out[i % 2]) << i;
}

TEST(Blas, LargeProductsAreKnownToHoldWorkSpaces) {
  const auto a = fixtures::uniform(300 * 300, 5);
  std::vector<double> c(300 * 300);
  blas::gemm(CblasNoTrans, CblasNoTrans, 300, 300, 300, 1.0, a.data(), 300, a.data(), 300, 0.0, c.data(), 300);
  EXPECT_GE(blas::work_spaces_known(), 1);
}
