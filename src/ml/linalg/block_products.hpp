// Row-block products on the pool for tall matrices. X·Cᵀ: each block's
// products are computed into a per-thread buffer and handed to the caller
// while still in cache, so no n × k matrix is ever held. A·B and AᵀB for a
// tall A: one BLAS call per block, each small enough to stay on the thread
// that makes it, so the pool does the spreading.
#pragma once

#include "core/sys/interrupt.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/parallel.hpp"


#include <algorithm>
#include <cstddef>
#include <vector>

namespace zq::ml::linalg {

// Rows per block for n rows of d values times k: from about 2^17 to 2^20
// multiply-adds, at least 64 rows, and some 128 blocks where the rows allow.
// The serial BLAS runs each block's call on the thread that makes it, and a
// call costs a lock on the BLAS's table of work spaces, so blocks are large
// enough for that to vanish beside the products, yet many enough to keep
// every thread of the pool busy to the end.
inline std::size_t product_block_rows(std::size_t n, std::size_t k, std::size_t d) {
  constexpr std::size_t kLeastMultiplyAdds = std::size_t{1} << 17, kMostMultiplyAdds = std::size_t{1} << 20;
  constexpr std::size_t kBlocksWanted = 128;
  const std::size_t per_row = std::max<std::size_t>(1, k * d);
  const std::size_t rows = std::max(kLeastMultiplyAdds / per_row, std::min(kMostMultiplyAdds / per_row, n / kBlocksWanted));
  return std::max<std::size_t>(64, rows);
}

inline std::vector<double>& block_product_scratch() {
  thread_local std::vector<double> scratch;
  return scratch;
}

// Runs body(begin, end, P) over row blocks of x (n × d, row-major) on the pool
// (in order on the calling thread when not `parallel`: the same blocks and
// products), with P[(i - begin) * k + j] = x_i · c_j for the k rows of c
// (k × d). Blocks from 4,096 multiply-adds up go through the BLAS product.
template <class Body>
void for_row_block_products(const double* x, std::size_t n, std::size_t d, const double* c, std::size_t k,
                            Body&& body, bool parallel = true) {
  auto block = [&](std::size_t, std::size_t b, std::size_t e) {
    sys::check_interrupt();  // each block is at least some tens of microseconds of products
    const std::size_t r = e - b;
    std::vector<double>& p = block_product_scratch();
    if (p.size() < r * k) p.resize(r * k);
    const double* xb = x + b * d;
    if (r * k * d >= 4096) {
      blas::gemm(CblasNoTrans, CblasTrans, r, k, d, 1.0, xb, d, c, d, 0.0, p.data(), k);
    } else {
      for (std::size_t i = 0; i < r; ++i)
        for (std::size_t j = 0; j < k; ++j) {
          double s = 0.0;
          for (std::size_t t = 0; t < d; ++t) s += xb[i * d + t] * c[j * d + t];
          p[i * k + j] = s;
        }
    }
    body(b, e, static_cast<const double*>(p.data()));
  };
  const std::size_t rows = product_block_rows(n, k, d);
  if (parallel) {
    for_blocks(n, rows, block);
  } else {
    for (std::size_t b = 0; b < n; b += rows) block(b / rows, b, std::min(n, b + rows));
  }
}

// out (r × t) = a (r × s) · b (s × t), row blocks on the pool. Each row of out
// is the BLAS product of its own row of a, blocks cut at multiples of eight
// rows.
void tall_product(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t, double* out);

// out (s × t) = aᵀ · b for a (r × s) and b (r × t): the rows are cut into
// chunks fixed by r alone, each chunk's product summed in its own buffer, and
// the chunks added in order, so the result never depends on the pool.
void tall_transposed_product(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t,
                             double* out);

}  // namespace zq::ml::linalg
