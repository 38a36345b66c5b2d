// Standard scaler: per-column mean and population deviation (1 for a column
// whose values are all the same), from one matrix or incrementally (each
// batch's moments merged into the running ones by Chan's update).
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <vector>

namespace zq::ml::preprocessing {

struct StandardScaler {
  std::vector<double> mean;
  std::vector<double> scale;
  std::vector<double> var;  // the measured variance (var_); 1 per column without with_std
  // What partial fits carry: mean = moment_shift + moment_offset, kept apart
  // so that batches far from 0 merge without losing their spread's digits.
  std::vector<double> moment_shift;
  std::vector<double> moment_offset;
  std::vector<double> sum_sq_dev;  // sum of squared deviations
  std::vector<double> inv_scale;
  std::uint64_t n_samples_seen = 0;
  std::uint64_t n_features = 0;  // 0: no width bound yet
  bool with_mean = true;
  bool with_std = true;
};

// Fingerprinted and recorded as a task, then standard_scaler_fit.
void standard_scaler_fit_impl(StandardScaler& s, const MatrixView& x);
void standard_scaler_fit(StandardScaler& s, const MatrixView& x);
void standard_scaler_partial_fit(StandardScaler& s, const MatrixView& x);
// Into a caller's buffer of x.size() values, or as a new vector.
void standard_scaler_transform_into(const StandardScaler& s, const MatrixView& x, std::span<double> out);
std::vector<double> standard_scaler_transform(const StandardScaler& s, const MatrixView& x);
std::vector<double> standard_scaler_inverse_transform(const StandardScaler& s, const MatrixView& x);
std::vector<double> standard_scaler_fit_transform(StandardScaler& s, const MatrixView& x);

}  // namespace zq::ml::preprocessing
