/*
 * Widens float values to double in parallel blocks.
 */
#include "ml/linalg/widen.hpp"

#include "ml/linalg/parallel.hpp"

namespace zq::ml::linalg {

void copy_f32_rows_to_f64(std::span<const float> src, std::span<double> dst) {
  // The shorter span sets the count, so neither is overrun.
  const size_t n = std::min(src.size(), dst.size());
  for_blocks(n, kWidenChunk, [&](size_t, size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) dst[i] = static_cast<double>(src[i]);
  });
}

}  // namespace zq::ml::linalg
