// Standard scaler: per-column mean and population deviation (1 for a column
// without spread), from one matrix or incrementally (Welford, one row at a
// time).
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <vector>

namespace zq::ml::preprocessing {

struct StandardScaler {
  std::vector<double> mean;
  std::vector<double> scale;
  std::vector<double> var;  // the measured variance (var_); 1 per column without with_std
  std::vector<double> sum_sq_dev;  // carried between partial fits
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
