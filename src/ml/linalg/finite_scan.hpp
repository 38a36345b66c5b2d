// Finding values a model cannot use: NaN and the infinities. One pass of
// branch-free bit tests, spread over the pool for long inputs; the scan that
// names the first offending position runs only once a block has failed.
#pragma once

#include <cstddef>
#include <span>

namespace zq::ml::linalg {

enum class NonFinite {
  Any,       // NaN, +infinity and -infinity
  Infinity,  // only the infinities (NaN stands for a missing value)
};

// The position of the first value of `kind`, or values.size() when none.
std::size_t first_non_finite(std::span<const double> values, NonFinite kind = NonFinite::Any);

// Whether no value of `kind` lies in values[0, n): the single-threaded test
// for a block that the caller has just written (still in cache).
bool block_is_finite(const double* values, std::size_t n, NonFinite kind);

}  // namespace zq::ml::linalg
