// Robust scaler: per-column median and the spread between two quantiles
// (percent), read from one sorted copy of each column.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <span>
#include <vector>

namespace zq::ml::preprocessing {

struct RobustScaler {
  std::vector<double> center;
  std::vector<double> scale;
  double quantile_low = 25.0;
  double quantile_high = 75.0;
  bool with_centering = true;
  bool with_scaling = true;
};

// Interpolated order statistic at position p of an ascending column.
double order_statistic(std::span<const double> sorted, double p);

void robust_scaler_fit_impl(RobustScaler& s, const MatrixView& x);  // fingerprinted, recorded
// A column holding NaN (with two rows or more) cannot be ordered: InputError,
// and the scaler is left unchanged.
void robust_scaler_fit(RobustScaler& s, const MatrixView& x);
void robust_scaler_transform_into(const RobustScaler& s, const MatrixView& x, std::span<double> out);
std::vector<double> robust_scaler_transform(const RobustScaler& s, const MatrixView& x);

}  // namespace zq::ml::preprocessing
