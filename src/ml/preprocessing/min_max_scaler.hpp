// Min-max scaler: per-column minimum and range mapped linearly onto
// [feature_range_min, feature_range_max].
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <vector>

namespace zq::ml::preprocessing {

struct MinMaxScaler {
  std::vector<double> data_min;
  std::vector<double> data_range;  // max - min, 0 for a column without spread (or values)
  std::vector<double> data_max;
  double feature_range_min = 0.0;
  double feature_range_max = 1.0;
  std::uint64_t n_features = 0;
};

void min_max_scaler_fit_impl(MinMaxScaler& s, const MatrixView& x);  // fingerprinted, recorded
void min_max_scaler_fit(MinMaxScaler& s, const MatrixView& x);
void min_max_scaler_partial_fit(MinMaxScaler& s, const MatrixView& x);
void min_max_scaler_transform_into(const MinMaxScaler& s, const MatrixView& x, std::span<double> out);
std::vector<double> min_max_scaler_transform(const MinMaxScaler& s, const MatrixView& x);
std::vector<double> min_max_scaler_inverse_transform(const MinMaxScaler& s, const MatrixView& x);
// (max - min of the range) / the column's divisor (scale_from_spread of data_range).
std::vector<double> min_max_scaler_scale(const MinMaxScaler& s);

}  // namespace zq::ml::preprocessing
