// float32 matrices widened to float64 in chunks of 8192 values on the pool.
#pragma once
#include <cstddef>
#include <span>

namespace zq::ml::linalg {

inline constexpr size_t kWidenChunk = 8192;

// dst[i] = src[i]; both hold the same number of values.
void copy_f32_rows_to_f64(std::span<const float> src, std::span<double> dst);

}  // namespace zq::ml::linalg
