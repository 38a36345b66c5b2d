// Finding values a model cannot use: NaN and the infinities. One pass of
// branch-free bit tests, spread over the pool for long inputs; the scan that
// names the first offending position runs only once a block has failed.
#pragma once

#include <atomic>
#include <cmath>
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

// Whether every score a prediction computed was finite. A prediction core
// that takes one notes the scores it computes (from any thread); where each
// score adds up every value of its row, a NaN or an infinity in X leaves
// some score non-finite, so a watch that saw only finite scores stands in
// for a scan of X. A core notes the sum of a run of scores rather than each
// (see watched_rows.hpp): NaN and the infinities carry through the sum, and
// a sum of finite scores that overflows only costs the caller its scan.
class ScoreWatch {
 public:
  void note(double score) {
    if (!std::isfinite(score)) spoilt_.store(true, std::memory_order_relaxed);
  }
  bool all_finite() const { return !spoilt_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> spoilt_{false};
};

}  // namespace zq::ml::linalg
