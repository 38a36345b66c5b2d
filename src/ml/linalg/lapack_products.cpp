/*
 * Intercepts dgemm_ calls and either passes them on whole or computes them as a grid of output
 * tiles in parallel. A thread-local switch, off until its own thread turns it on, is tested first,
 * then the size of the product sets the tile shape. One flag per tile lets pool threads and the
 * caller share the grid. If the flags cannot be allocated, one serial call does the work; if the
 * pool throws, the calling thread finishes the remaining tiles.
 */
#include "ml/linalg/lapack_products.hpp"

#include "core/sys/pool_threads.hpp"
#include "ml/linalg/blas_work_spaces.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

extern "C" void __real_dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                              const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
                              const double* beta, double* c, const int* ldc, std::size_t transa_len,
                              std::size_t transb_len);

namespace zq::ml::linalg {

namespace {

thread_local bool spread_here = false;

// Products from this many multiply-adds are cut, into tiles of about
// kTileWork, no side shorter than kMinSide unless the product is.
constexpr double kSpreadWork = double(1 << 24);
constexpr double kTileWork = double(1 << 22);
constexpr int kMinSide = 128;

// Half the side, rounded up to a multiple of 16: 1000 gives 512, 200 gives 112.
int halved(int side) { return ((side + 1) / 2 + 15) / 16 * 16; }

bool transposed(const char* t) { return *t == 'T' || *t == 't' || *t == 'C' || *t == 'c'; }

}  // namespace

void spread_lapack_products_on_this_thread() noexcept { spread_here = true; }

}  // namespace zq::ml::linalg

// Column-major, as LAPACK calls it: c (m × n) = alpha · op(a) · op(b) + beta · c.
extern "C" void __wrap_dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                              const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
                              const double* beta, double* c, const int* ldc, std::size_t transa_len,
                              std::size_t transb_len) {
  using namespace zq::ml::linalg;
  const auto serial = [&] {
    __real_dgemm_(transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, transa_len, transb_len);
  };
  // The sizes are multiplied as doubles because the int product could overflow. A k of 0 counts as
  // no work and stays serial.
  if (!spread_here || *m <= 0 || *n <= 0 || double(*m) * double(*n) * double(*k) < kSpreadWork ||
      blas::work_spaces_can_fail())
    return serial();
  int tm = *m, tn = *n;
  // With m = n = k = 1000 the sides shrink in turn to 128 × 128, where neither may be cut further:
  // an 8 × 8 grid whose last row and column are 104 wide.
  while (double(tm) * double(tn) * double(*k) > kTileWork) {
    if (tm >= tn && tm > kMinSide) tm = halved(tm);
    else if (tn > kMinSide) tn = halved(tn);
    else if (tm > kMinSide) tm = halved(tm);
    else break;
  }
  const int rows = (*m + tm - 1) / tm, cols = (*n + tn - 1) / tn;
  const std::size_t tiles = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (tiles < 2) return serial();
  const bool ta = transposed(transa), tb = transposed(transb);
  // Each tile once: where the pool cannot take them all, the rest are done here.
  std::unique_ptr<std::atomic<bool>[]> done;
  try {
    done.reset(new std::atomic<bool>[tiles]);
  } catch (...) {
    return serial();
  }
  for (std::size_t t = 0; t < tiles; ++t) done[t].store(false);
  const auto tile = [&](std::size_t t) noexcept {
    // Claiming the tile before computing it matters because a second run would apply beta to c
    // again.
    if (done[t].exchange(true)) return;
    const int i = static_cast<int>(t / static_cast<std::size_t>(cols)) * tm;
    const int j = static_cast<int>(t % static_cast<std::size_t>(cols)) * tn;
    const int h = std::min(tm, *m - i), w = std::min(tn, *n - j);
    // Row i of op(a) starts at column i of a when a is transposed. k is never cut, so no element
    // of c is summed across tiles.
    const double* at = ta ? a + static_cast<std::ptrdiff_t>(i) * *lda : a + i;
    const double* bt = tb ? b + j : b + static_cast<std::ptrdiff_t>(j) * *ldb;
    __real_dgemm_(transa, transb, &h, &w, k, alpha, at, lda, bt, ldb, beta, c + i + static_cast<std::ptrdiff_t>(j) * *ldc,
                  ldc, transa_len, transb_len);
  };
  try {
    zq::ensure_pool();
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, tiles, 1),
        [&](const tbb::blocked_range<std::size_t>& r) {
          for (std::size_t t = r.begin(); t != r.end(); ++t) tile(t);
        },
        tbb::simple_partitioner());
  } catch (...) {
  }
  for (std::size_t t = 0; t < tiles; ++t) tile(t);
}
