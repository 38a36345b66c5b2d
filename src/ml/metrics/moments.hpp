// Means, variances and the scores made of them, computed as a numerical
// library computes them: deviations from a shift (the first value), two
// passes, and chunk results merged by Chan's update. A common offset of 1e9
// cancels exactly, and a spread of 1e-150 is as much a spread as one of 1.
// One E[x^2] - E[x]^2 in one pass loses every digit of a small spread on a
// large offset; nothing here forms it.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::metrics {

// The spread of one sample. The squares are kept in the units of a power of
// two near the largest deviation (2^exponent), so that neither a spread of
// 1e-200 underflows nor one of 1e200 overflows in its squares.
struct Spread {
  double mean = 0.0;
  int exponent = 0;
  double scaled_squares = 0.0;  // sum of ((v - mean) / 2^exponent)^2
  bool constant = true;         // every value the same (no value, or one)

  // The sum of squared deviations from the mean, in the data's units.
  double squares() const;
  // Sum of ((a - b) / 2^exponent)^2 over the common leading pairs: another
  // sum of squares in this spread's units, to divide by scaled_squares.
  double scaled_squared_differences(std::span<const double> a, std::span<const double> b) const;
};

// A sample holding NaN or an infinity gets the plain two-pass figures (which
// carry the NaN) and is never constant.
Spread spread_of(std::span<const double> v);

// R^2 = 1 - sum (t - p)^2 / sum (t - mean t)^2 over the leading
// min(len) pairs: 0.0 for no pairs and for a target whose values are all the
// same, whatever its scale and whatever the predictions; any real spread,
// however small, is scored.
double coefficient_of_determination(std::span<const double> truth, std::span<const double> pred);

// Per-column mean and sum of squared deviations of a matrix, from blocks of
// rows of a fixed height (two passes over each block, merged in block order
// by Chan's update), the blocks on the pool from `parallel_rows` rows. The
// figures never depend on the thread count: the blocks are the same whoever
// runs them.
//
// The mean is kept as a shift (the column's first value) plus the offset of
// the mean from it, and every merge works on offsets: two batches near 1e9
// whose means differ by 1e-5 merge with the difference exact, where their
// rounded means would leave only a few digits of it. A column whose values
// are all equal has its value as the shift, an offset of 0 and no squares.
struct ColumnMoments {
  std::uint64_t count = 0;
  std::vector<double> shift;
  std::vector<double> offset;   // mean - shift
  std::vector<double> squares;  // sum of (x - mean)^2

  std::vector<double> means() const;
};
ColumnMoments column_moments(const linalg::MatrixView& x, std::size_t parallel_rows = 50000);

// Folds the moments of `batch` into `into` (Chan's update, on offsets from
// into's shift): the moments of the rows of both. Either may hold no rows.
void merge_moments(ColumnMoments& into, const ColumnMoments& batch);

}  // namespace zq::ml::metrics
