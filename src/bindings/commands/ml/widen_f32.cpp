#include "bindings/commands/ml/widen_f32.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <stdexcept>

namespace zq::ml {

void copy_f32_rows_to_f64(std::span<const float> src, std::size_t chunks, std::span<double> dst) {
  if (src.size() != dst.size()) throw std::invalid_argument("widening between buffers of different lengths");
  const std::size_t n = dst.size();
  chunks = std::min(chunks, widen_block_count(n));
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, chunks, 1), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t b = r.begin(); b != r.end(); ++b) {
      const std::size_t begin = b * kWidenBlock, end = std::min(n, begin + kWidenBlock);
      for (std::size_t p = begin; p < end; ++p) dst[p] = static_cast<double>(src[p]);
    }
  });
}

}  // namespace zq::ml
