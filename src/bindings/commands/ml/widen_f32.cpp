/*
 * Converts a float32 span to float64 in parallel and tests each block for non-finite values
 * straight after writing it, gathering the verdicts in one shared flag.
 */
#include "bindings/commands/ml/widen_f32.hpp"

#include "core/sys/pool_threads.hpp"
#include "ml/linalg/finite_scan.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace zq::ml {

bool copy_f32_rows_to_f64(std::span<const float> src, std::size_t chunks, std::span<double> dst, bool nan_allowed) {
  if (src.size() != dst.size()) throw std::invalid_argument("widening between buffers of different lengths");
  const std::size_t n = dst.size();
  const auto kind = nan_allowed ? linalg::NonFinite::Infinity : linalg::NonFinite::Any;
  // A chunk count above the blocks dst has would put begin past n and wrap end - begin; n = 10000
  // allows 2 blocks, the second covering 8192 to 9999.
  chunks = std::min(chunks, widen_block_count(n));
  std::atomic<bool> finite{true};
  ensure_pool();
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, chunks, 1), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t b = r.begin(); b != r.end(); ++b) {
      const std::size_t begin = b * kWidenBlock, end = std::min(n, begin + kWidenBlock);
      for (std::size_t p = begin; p < end; ++p) dst[p] = static_cast<double>(src[p]);
      // Tasks only clear the flag, so their order is irrelevant.
      if (!linalg::block_is_finite(dst.data() + begin, end - begin, kind)) finite.store(false, std::memory_order_relaxed);
    }
  });
  return finite.load();
}

}  // namespace zq::ml
