// What the transformers share: the width rule of their transforms, the row
// passes that go to the pool from a fixed size on, and the fit fingerprint
// of the tracked fits.
#pragma once
#include "ml/cache/fit_guard.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/parallel.hpp"

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml::preprocessing {

using linalg::MatrixView;

// The fixed sizes from which the row passes and fits go to the pool.
inline constexpr std::size_t kParallelRows = 50000;
inline constexpr std::size_t kFitChunkRows = 4096;
inline constexpr std::size_t kTransformChunkRows = 2048;

// A transform reads exactly the columns it was fitted on; an X without
// values has nothing to read and passes whatever its width.
inline void require_fitted_width(std::size_t n_fitted, const MatrixView& x) {
  if (x.n_rows == 0 || x.n_cols == 0) return;
  if (n_fitted == 0) throw InputError(kNotFitted);
  require_feature_count(n_fitted, x.n_cols);
}

// body(begin, end) over the rows: on the calling thread below kParallelRows,
// otherwise in chunks of `chunk` rows on the pool (each chunk writes only its
// own rows).
template <class Body>
void row_pass(std::size_t n_rows, std::size_t chunk, Body&& body) {
  if (n_rows < kParallelRows) {
    body(std::size_t{0}, n_rows);
    return;
  }
  linalg::for_blocks(n_rows, chunk, [&](std::size_t, std::size_t begin, std::size_t end) { body(begin, end); });
}

// out[i][j] = f(x[i][j], j) into a caller's buffer of x.size() values
// (uninitialised memory is fine: the pooled passes also touch it first in
// parallel).
template <class F>
void map_cells(const MatrixView& x, std::size_t chunk, std::span<double> out, F&& f) {
  if (x.n_cols == 0) return;
  row_pass(x.n_rows, chunk, [&](std::size_t begin, std::size_t end) {
    const std::size_t d = x.n_cols;
    for (std::size_t i = begin; i < end; ++i) {
      const double* in = x.row(i);
      double* o = out.data() + i * d;
      for (std::size_t j = 0; j < d; ++j) o[j] = f(in[j], j);
    }
  });
}

// The same map, always on the calling thread.
template <class F>
void map_cells_serial(const MatrixView& x, std::span<double> out, F&& f) {
  const std::size_t d = x.n_cols;
  for (std::size_t i = 0; i < x.n_rows; ++i)
    for (std::size_t j = 0; j < d; ++j) out[i * d + j] = f(x.values[i * d + j], j);
}

// The vector form of a transform that writes into a caller's buffer.
template <class Into>
std::vector<double> to_vector(std::size_t n, Into&& into) {
  std::vector<double> out(n);
  into(std::span<double>(out));
  return out;
}

// SipHash-1-3 over the span name, then X (its shape and every value);
// `n_components` is written before X when given. 0 while fits keep no task
// records: nothing else reads it.
std::uint64_t matrix_fit_fingerprint(std::string_view span, const MatrixView& x);
std::uint64_t matrix_fit_fingerprint(std::string_view span, std::uint64_t n_components, const MatrixView& x);

// Runs `fit` inside a fit guard keyed by `fingerprint` (a task record when
// checkpoints are on; the fit always runs in full).
template <class F>
void tracked_fit(std::string_view span, std::uint64_t fingerprint, F&& fit) {
  cache::run_guarded_fit(span, fingerprint, [&](cache::FitGuard&) { fit(); });
}

// A floor against dividing by zero: v below 1e-15, or NaN, gives 1e-15.
inline double floor_1e15(double v) { return v > 1e-15 ? v : 1e-15; }

// The divisor of a scaler column from its spread (range, quantile gap,
// largest magnitude). A column without spread (0, or NaN) divides by 1: it
// maps to 0 at its training value, and a test value a hair away stays a hair
// away. Whether there is a spread is judged against the size of the values
// it was taken from (`magnitude`), never against a fixed floor: a spread of
// 1e-150 in values of 1e-150 is as real as one of 1 in values of 1, while a
// gap of a few units in the last place of two interpolated quantiles of a
// constant column is rounding, not spread.
inline double scale_from_spread(double spread, double magnitude = 0.0) {
  constexpr double kRounding = 4.0 * 2.220446049250313e-16;
  return spread > 0.0 && spread > kRounding * magnitude ? spread : 1.0;
}

// numerator / divisor per column as two factors, applied as
// (v · ratio) · power: the ratio itself where it is finite (power 1, so the
// product is the plain one), and for a subnormal divisor, whose reciprocal
// overflows, the ratio over the divisor brought up by 2^1023 (exact) and that
// power after it. A value the division keeps finite then stays finite.
struct QuotientFactors {
  std::vector<double> ratio, power;
};
inline QuotientFactors quotient_factors(std::span<const double> divisors, double numerator = 1.0) {
  QuotientFactors f{std::vector<double>(divisors.size()), std::vector<double>(divisors.size(), 1.0)};
  for (std::size_t j = 0; j < divisors.size(); ++j) {
    const double d = divisors[j];
    f.ratio[j] = numerator / d;
    if (!std::isfinite(f.ratio[j]) && std::isfinite(numerator) && d != 0.0 && std::fabs(d) < 1.0) {
      f.ratio[j] = numerator / (d * 0x1p1023);
      f.power[j] = 0x1p1023;
    }
  }
  return f;
}

}  // namespace zq::ml::preprocessing
