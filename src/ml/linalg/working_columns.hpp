// A fit's working copy of its columns, centred (beside an intercept that no
// penalty sees) and scaled: x~_ij = (x_ij - mu_j) * s_j. A weight v_j on
// x~_j is w_j = s_j * v_j on the raw column, and each intercept moves by
// sum_j w_j * mu_j; a fit whose penalty on v_j is weighted by s_j^2 has the
// raw columns' objective, value for value, and only its path changes.
// s_j = 1 / sqrt(sd_j^2 + ridge), to a power of two, gives a column in any
// unit or at any offset the curvature of a standardised one; a column of
// equal values is set to zeros and keeps its weight at 0.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linalg {

struct WorkingColumns {
  std::vector<double> values;      // row-major n x p (empty when not copied)
  std::vector<double> mean;        // zeros when not centred
  std::vector<double> scale;       // s_j
  std::vector<double> multiplier;  // s_j, or 0 for a column of equal values
  std::size_t n = 0, p = 0;
  bool identity = false;  // every working value equals its raw value: nothing is copied

  // centred: about the means (the spread is the std), else about 0 (the
  // root mean square). copy: keep the working rows; a fit that visits each
  // row once per pass may instead form them one at a time (working_row).
  // sample: estimate the centres and spreads from that many evenly spaced
  // rows (0: from all); a column constant on them is then left as it is.
  WorkingColumns(const TwoPartRows& x, bool centred, double ridge, bool copy = true, std::size_t sample = 0);

  // The working rows: the raw ones themselves when they need no change.
  TwoPartRows rows(const TwoPartRows& x) const {
    return identity ? x : TwoPartRows(MatrixView{values.data(), n, p});
  }
  // The working values of one raw row, the same numbers the copy holds.
  void working_row(const double* row, double* out) const {
    for (std::size_t j = 0; j < p; ++j) out[j] = (row[j] - mean[j]) * multiplier[j];
  }

  // Weights laid out as `blocks` blocks of `stride` values, p coefficients
  // each, then an intercept when stride > p: raw-column weights from
  // working ones, and back.
  std::vector<double> to_raw(std::span<const double> v, std::size_t blocks, std::size_t stride) const;
  std::vector<double> from_raw(std::span<const double> w, std::size_t blocks, std::size_t stride) const;
};

}  // namespace zq::ml::linalg
