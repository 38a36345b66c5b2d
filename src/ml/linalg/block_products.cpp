/*
 * Multiplies a tall row-major matrix, or its transpose, by a second matrix, through one whole BLAS
 * call or many small ones over blocks of rows. Both products settle empty shapes first, then give
 * small or very wide work to a single gemm. Otherwise tall_product's blocks write separate rows of
 * out, while tall_transposed_product's chunks all add to the same cells, so each fills its own
 * buffer and the caller sums them.
 */
#include "ml/linalg/block_products.hpp"

#include "ml/linalg/blas.hpp"

#include <algorithm>
#include <vector>

namespace zq::ml::linalg {

namespace {

// A BLAS call of at most this many multiply-adds runs on its caller's thread.
constexpr std::size_t kSingleThreadWork = 131072;
// Wider products keep the BLAS call whole: it splits them well by itself.
constexpr std::size_t kPooledMaxWidth = 16384;
constexpr std::size_t kMinChunkRows = 4096;
constexpr std::size_t kMaxChunks = 64;
constexpr std::size_t kTaskRows = 1024;

// Rounding down keeps a call within kSingleThreadWork: width 100 gives 1310, then 1304 rows. At
// kPooledMaxWidth the quotient is exactly 8, so the floor of 8 keeps the limit for every pooled
// width.
std::size_t rows_per_call(std::size_t width) {
  return std::max<std::size_t>(8, kSingleThreadWork / std::max<std::size_t>(width, 1) / 8 * 8);
}

}  // namespace

void tall_product(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t, double* out) {
  if (r == 0 || t == 0) return;
  if (s == 0) {
    std::fill(out, out + r * t, 0.0);
    return;
  }
  if (s * t > kPooledMaxWidth || r * s * t <= kSingleThreadWork) {
    blas::gemm(CblasNoTrans, CblasNoTrans, r, t, s, 1.0, a, s, b, t, 0.0, out, t);
    return;
  }
  // A task is a whole number of calls: 24-row calls give 42 * 24 = 1008 rows, 1304-row calls one
  // per task.
  const std::size_t call = rows_per_call(s * t), task = std::max(call, kTaskRows / call * call);
  for_blocks(r, task, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; i += call) {
      const std::size_t rows = std::min(call, end - i);
      blas::gemm(CblasNoTrans, CblasNoTrans, rows, t, s, 1.0, a + i * s, s, b, t, 0.0, out + i * t, t);
    }
  });
}

void tall_transposed_product(const double* a, std::size_t r, std::size_t s, const double* b, std::size_t t,
                             double* out) {
  const std::size_t width = s * t;
  if (width == 0) return;
  if (r == 0) {
    std::fill(out, out + width, 0.0);
    return;
  }
  if (width > kPooledMaxWidth || r * width <= kSingleThreadWork) {
    blas::gemm(CblasTrans, CblasNoTrans, s, t, r, 1.0, a, s, b, t, 0.0, out, t);
    return;
  }
  const std::size_t call = rows_per_call(width);
  const std::size_t per_chunk = std::max(kMinChunkRows, (r + kMaxChunks - 1) / kMaxChunks);
  // Rounded up to whole calls, so at most kMaxChunks buffers exist: r = 1000000 at width 100 gives
  // 15625, then 12 * 1304 = 15648 rows and 64 chunks.
  const std::size_t chunk = (per_chunk + call - 1) / call * call;
  std::vector<double> parts(block_count(r, chunk) * width);
  for_blocks(r, chunk, [&](std::size_t c, std::size_t begin, std::size_t end) {
    double* part = parts.data() + c * width;
    for (std::size_t i = begin; i < end; i += call) {
      const std::size_t rows = std::min(call, end - i);
      // The first call overwrites the buffer; later ones accumulate into it.
      blas::gemm(CblasTrans, CblasNoTrans, s, t, rows, 1.0, a + i * s, s, b + i * t, t, i == begin ? 0.0 : 1.0,
                 part, t);
    }
  });
  // Adding in chunk order fixes the rounding, whichever chunk finished first.
  std::copy(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(width), out);
  for (std::size_t c = 1; c < block_count(r, chunk); ++c) {
    const double* part = parts.data() + c * width;
    for (std::size_t j = 0; j < width; ++j) out[j] += part[j];
  }
}

}  // namespace zq::ml::linalg
