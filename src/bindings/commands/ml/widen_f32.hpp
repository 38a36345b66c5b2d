// Widening of float32 matrices to the float64 buffers every algorithm reads:
// blocks of 8,192 values on the pool, each block written by one task, so the
// result never depends on how the blocks were shared out.
#pragma once
#include <cstddef>
#include <span>

namespace zq::ml {

inline constexpr std::size_t kWidenBlock = 8192;

// Blocks needed for n values.
inline std::size_t widen_block_count(std::size_t n) { return (n + kWidenBlock - 1) / kWidenBlock; }

// dst[p] = src[p] for the first `chunks` blocks; both spans hold the same
// number of values (a shorter destination is an internal error). Returns
// whether every value written is finite (NaN counting as finite when
// `nan_allowed`), tested block by block while the block is in cache.
bool copy_f32_rows_to_f64(std::span<const float> src, std::size_t chunks, std::span<double> dst,
                          bool nan_allowed = false);

}  // namespace zq::ml
