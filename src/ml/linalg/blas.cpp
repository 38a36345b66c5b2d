#include "ml/linalg/blas.hpp"

#include "core/sys/interrupt.hpp"
#include "core/sys/pool_threads.hpp"
#include "ml/linalg/blas_work_spaces.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <vector>

namespace zq::ml::linalg::blas {

namespace {

blasint bi(std::size_t v) { return static_cast<blasint>(v); }

// Products of fewer multiply-adds than this are one call on the caller's
// thread; larger ones are cut into tiles of about kTileWork, no side shorter
// than kMinSide unless the product is.
constexpr double kSplitWork = double(1 << 23);
constexpr double kTileWork = double(1 << 22);
constexpr std::size_t kMinSide = 64;
constexpr std::size_t kSideStep = 16;

std::size_t halved(std::size_t side) { return ((side + 1) / 2 + kSideStep - 1) / kSideStep * kSideStep; }

// A product with a small output and a long inner dimension (a Gram matrix of
// a tall table) is cut along the inner dimension instead: each chunk's
// product goes to a partial output of its own and the partials are added in
// chunk order. The chunks are fixed by the inner length and the output's
// size alone; the partials take at most kPartialCells values.
constexpr std::size_t kInnerSplitCells = std::size_t{1} << 18;
constexpr std::size_t kPartialCells = std::size_t{1} << 23;
constexpr std::size_t kMinChunk = 2048;
constexpr std::size_t kMaxChunks = 64;
constexpr std::size_t kChunkStep = 64;

struct InnerChunks {
  std::size_t size = 0, count = 1;
};

// The chunks of an inner dimension of `k` for an output of `cells` values:
// one chunk when cutting would not pay.
InnerChunks inner_chunks(std::size_t k, std::size_t cells, std::size_t longest_side) {
  if (cells == 0 || cells > kInnerSplitCells || k < 2 * longest_side) return {k, 1};
  const std::size_t count = std::min({kMaxChunks, k / kMinChunk, kPartialCells / cells});
  if (count < 2) return {k, 1};
  const std::size_t size = ((k + count - 1) / count + kChunkStep - 1) / kChunkStep * kChunkStep;
  return {size, (k + size - 1) / size};
}

// c = beta c + the partials (m × n each), added in chunk order, over the
// columns [first(i), n) of each row i.
template <class First>
void add_partials(const std::vector<double>& parts, std::size_t chunks, std::size_t m, std::size_t n, double beta,
                  double* c, std::size_t ldc, First&& first) {
  for (std::size_t i = 0; i < m; ++i) {
    double* row = c + i * ldc;
    const std::size_t j0 = first(i);
    for (std::size_t j = j0; j < n; ++j) row[j] = beta == 0.0 ? 0.0 : beta * row[j];
    for (std::size_t ch = 0; ch < chunks; ++ch) {
      const double* part = parts.data() + ch * m * n + i * n;
      for (std::size_t j = j0; j < n; ++j) row[j] += part[j];
    }
  }
}

// Runs tile(t) for t in [0, count) on the pool, one task each.
template <class Tile>
void for_tiles(std::size_t count, Tile&& tile) {
  ensure_pool();
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&](const tbb::blocked_range<std::size_t>& r) {
        for (std::size_t t = r.begin(); t != r.end(); ++t) {
          sys::check_interrupt();
          tile(t);
        }
      },
      tbb::simple_partitioner());
}

void gemm_call(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k, double alpha,
               const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
               std::size_t ldc) {
  WorkSpaceSeat seat;
  if (!seat.granted()) return gemm_without_blas(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
  cblas_dgemm(CblasRowMajor, ta, tb, bi(m), bi(n), bi(k), alpha, a, bi(lda), b, bi(ldb), beta, c, bi(ldc));
}

// c's upper triangle (p × p) = alpha · op(a) · op(a)ᵀ + beta · c, with op(a)
// = aᵀ for a of `inner` × p (transposed) or a itself, p × `inner`.
void syrk_call(bool transposed, std::size_t p, std::size_t inner, double alpha, const double* a, std::size_t lda,
               double beta, double* c, std::size_t ldc) {
  WorkSpaceSeat seat;
  if (!seat.granted())
    return transposed ? syrk_upper_transposed_without_blas(p, inner, alpha, a, lda, beta, c, ldc)
                      : syrk_upper_without_blas(p, inner, alpha, a, lda, beta, c, ldc);
  cblas_dsyrk(CblasRowMajor, CblasUpper, transposed ? CblasTrans : CblasNoTrans, bi(p), bi(inner), alpha, a, bi(lda),
              beta, c, bi(ldc));
}

// The symmetric rank update of either layout, cut as gemm cuts: along the
// inner dimension for a small output, else into tiles of the upper triangle.
void syrk_either(bool transposed, std::size_t p, std::size_t inner, double alpha, const double* a, std::size_t lda,
                 double beta, double* c, std::size_t ldc) {
  if (p == 0) return;
  // Where the rows or the columns of op(a) start.
  auto row_of_op = [&](std::size_t i) { return transposed ? a + i : a + i * lda; };
  auto inner_at = [&](std::size_t r) { return transposed ? a + r * lda : a + r; };
  const CBLAS_TRANSPOSE first = transposed ? CblasTrans : CblasNoTrans, second = transposed ? CblasNoTrans : CblasTrans;
  const double work = double(p) * double(p) * double(inner) / 2.0;
  if (work < kSplitWork) {
    syrk_call(transposed, p, inner, alpha, a, lda, beta, c, ldc);
    return;
  }
  if (const InnerChunks chunks = inner_chunks(inner, p * p, p); chunks.count > 1) {
    std::vector<double> parts(chunks.count * p * p);
    for_tiles(chunks.count, [&](std::size_t ch) {
      const std::size_t r = ch * chunks.size, len = std::min(chunks.size, inner - r);
      syrk_call(transposed, p, len, alpha, inner_at(r), lda, 0.0, parts.data() + ch * p * p, p);
    });
    add_partials(parts, chunks.count, p, p, beta, c, ldc, [](std::size_t i) { return i; });
    return;
  }
  std::size_t side = p;
  while (side > kMinSide && double(side) * double(side) * double(inner) > kTileWork) side = halved(side);
  const std::size_t blocks = (p + side - 1) / side;
  // The tiles of the upper triangle, row of blocks by row of blocks.
  const std::size_t tiles = blocks * (blocks + 1) / 2;
  for_tiles(tiles, [&](std::size_t t) {
    std::size_t row_block = 0, left = t;
    while (left >= blocks - row_block) {
      left -= blocks - row_block;
      ++row_block;
    }
    const std::size_t bj = row_block + left;
    const std::size_t i = row_block * side, j = bj * side;
    const std::size_t h = std::min(side, p - i), w = std::min(side, p - j);
    if (row_block == bj) {
      syrk_call(transposed, h, inner, alpha, row_of_op(i), lda, beta, c + i * ldc + i, ldc);
    } else {
      gemm_call(first, second, h, w, inner, alpha, row_of_op(i), lda, row_of_op(j), lda, beta, c + i * ldc + j, ldc);
    }
  });
}

}  // namespace

void gemm(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k, double alpha,
          const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
          std::size_t ldc) {
  if (m == 0 || n == 0) return;
  const double work = double(m) * double(n) * double(k);
  if (work < kSplitWork) return gemm_call(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
  const bool a_t = ta != CblasNoTrans, b_t = tb != CblasNoTrans;
  if (const InnerChunks inner = inner_chunks(k, m * n, std::max(m, n)); inner.count > 1) {
    std::vector<double> parts(inner.count * m * n);
    for_tiles(inner.count, [&](std::size_t ch) {
      const std::size_t p = ch * inner.size, len = std::min(inner.size, k - p);
      gemm_call(ta, tb, m, n, len, alpha, a_t ? a + p * lda : a + p, lda, b_t ? b + p : b + p * ldb, ldb, 0.0,
                parts.data() + ch * m * n, n);
    });
    add_partials(parts, inner.count, m, n, beta, c, ldc, [](std::size_t) { return std::size_t{0}; });
    return;
  }
  std::size_t tm = m, tn = n;
  while (double(tm) * double(tn) * double(k) > kTileWork) {
    if (tm >= tn && tm > kMinSide) tm = halved(tm);
    else if (tn > kMinSide) tn = halved(tn);
    else if (tm > kMinSide) tm = halved(tm);
    else break;
  }
  const std::size_t rows = (m + tm - 1) / tm, cols = (n + tn - 1) / tn;
  for_tiles(rows * cols, [&](std::size_t t) {
    const std::size_t i = t / cols * tm, j = t % cols * tn;
    const std::size_t h = std::min(tm, m - i), w = std::min(tn, n - j);
    gemm_call(ta, tb, h, w, k, alpha, a_t ? a + i : a + i * lda, lda, b_t ? b + j * ldb : b + j, ldb, beta,
              c + i * ldc + j, ldc);
  });
}

void syrk_upper_transposed(std::size_t p, std::size_t rows, double alpha, const double* a, std::size_t lda,
                           double beta, double* c, std::size_t ldc) {
  syrk_either(true, p, rows, alpha, a, lda, beta, c, ldc);
}

void syrk_upper(std::size_t p, std::size_t cols, double alpha, const double* a, std::size_t lda, double beta,
                double* c, std::size_t ldc) {
  syrk_either(false, p, cols, alpha, a, lda, beta, c, ldc);
}

void gemm_without_blas(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k,
                       double alpha, const double* a, std::size_t lda, const double* b, std::size_t ldb,
                       double beta, double* c, std::size_t ldc) {
  for (std::size_t i = 0; i < m; ++i) {
    sys::check_interrupt();
    double* row = c + i * ldc;
    for (std::size_t j = 0; j < n; ++j) row[j] = beta == 0.0 ? 0.0 : beta * row[j];
    for (std::size_t p = 0; p < k; ++p) {
      const double w = alpha * (ta == CblasNoTrans ? a[i * lda + p] : a[p * lda + i]);
      if (tb == CblasNoTrans) {
        for (std::size_t j = 0; j < n; ++j) row[j] += w * b[p * ldb + j];
      } else {
        for (std::size_t j = 0; j < n; ++j) row[j] += w * b[j * ldb + p];
      }
    }
  }
}

void syrk_upper_transposed_without_blas(std::size_t p, std::size_t rows, double alpha, const double* a,
                                        std::size_t lda, double beta, double* c, std::size_t ldc) {
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = i; j < p; ++j) c[i * ldc + j] = beta == 0.0 ? 0.0 : beta * c[i * ldc + j];
  for (std::size_t r = 0; r < rows; ++r) {
    sys::check_interrupt();
    const double* x = a + r * lda;
    for (std::size_t i = 0; i < p; ++i) {
      const double w = alpha * x[i];
      for (std::size_t j = i; j < p; ++j) c[i * ldc + j] += w * x[j];
    }
  }
}

void syrk_upper_without_blas(std::size_t p, std::size_t cols, double alpha, const double* a, std::size_t lda,
                             double beta, double* c, std::size_t ldc) {
  for (std::size_t i = 0; i < p; ++i) {
    sys::check_interrupt();
    const double* ai = a + i * lda;
    for (std::size_t j = i; j < p; ++j) {
      const double* aj = a + j * lda;
      double s = 0.0;
      for (std::size_t k = 0; k < cols; ++k) s += ai[k] * aj[k];
      c[i * ldc + j] = (beta == 0.0 ? 0.0 : beta * c[i * ldc + j]) + alpha * s;
    }
  }
}

int work_spaces_known() { return work_spaces(); }

}  // namespace zq::ml::linalg::blas
