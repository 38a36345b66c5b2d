// The relations every metric checks before it scores: two inputs of one
// length, at least one sample, no NaN or infinity where a number is scored.
// Refusals are MetricInputError naming the argument, raised as ValueError.
#pragma once
#include "ml/metrics/classification/label_set.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace zq::ml::metrics {

// The common length of `a` (n_a samples) and `b` (n_b): refused when they
// differ ("y_true and y_pred: inconsistent numbers of samples: [5, 4]") or
// are empty.
size_t checked_pairs(size_t n_a, size_t n_b, std::string_view a, std::string_view b);
// At least one sample in `name`.
void require_samples(size_t n, std::string_view name);
// Refuses the first NaN or infinity of `v` ("y_pred contains NaN at index 3").
void refuse_non_finite(std::span<const double> v, std::string_view name);
// Refuses the first value of `v` outside [0, 1], NaN included ("y_proba
// holds 1.7 at index 3: probabilities lie between 0 and 1"). Long inputs are
// scanned in blocks on the pool.
void refuse_non_probabilities(std::span<const double> v, std::string_view name);

// Zero when v[0, n) all lie in [0, 1]. t = v(1 - v) is negative exactly
// when v is outside [0, 1] (an infinity included) and NaN with v, so
// |t| - t is +0.0, all bits clear, only for a probability. The bits are
// or-ed together without a branch: the compiler vectorises the loop, which
// it does not do for a chain of comparisons, and a loss can test each row as
// it reads it, so the test hides behind the loss's own work. Losses call
// refuse_non_probabilities, which finds the value at fault, only when this
// is not zero.
inline uint64_t probability_faults(const double* v, size_t n) {
  uint64_t faults = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = v[i] * (1.0 - v[i]);
    const double fault = std::fabs(t) - t;
    uint64_t bits;
    std::memcpy(&bits, &fault, sizeof bits);
    faults |= bits;
  }
  return faults;
}
inline bool all_probabilities(const double* v, size_t n) { return probability_faults(v, n) == 0; }

// A result computed from values that are not all finite carries NaN or an
// infinity; only then are the inputs scanned, so finite input pays nothing
// for the check. A finite input that overflows keeps its result.
inline double checked_result(double result, std::span<const double> a, std::string_view a_name,
                             std::span<const double> b, std::string_view b_name) {
  if (!std::isfinite(result)) {
    refuse_non_finite(a, a_name);
    refuse_non_finite(b, b_name);
  }
  return result;
}

}  // namespace zq::ml::metrics
