// Max-abs scaler (per-column largest magnitude) and the row normaliser.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq::ml::preprocessing {

struct MaxAbsScaler {
  // The running maxima as seen (max_abs_); a column without spread scales
  // by 1.0, applied where the divisors are read (max_abs_scaler_scales).
  std::vector<double> max_abs;
  std::uint64_t n_features = 0;
};

void max_abs_scaler_fit_impl(MaxAbsScaler& s, const MatrixView& x);  // fingerprinted, recorded
void max_abs_scaler_fit(MaxAbsScaler& s, const MatrixView& x);
void max_abs_scaler_partial_fit(MaxAbsScaler& s, const MatrixView& x);
// The divisors: the maxima through scale_from_spread.
std::vector<double> max_abs_scaler_scales(const MaxAbsScaler& s);
void max_abs_scaler_transform_into(const MaxAbsScaler& s, const MatrixView& x, std::span<double> out);
std::vector<double> max_abs_scaler_transform(const MaxAbsScaler& s, const MatrixView& x);

enum class NormKind { L1, L2, Max };
// "l1" and "max" exactly; every other text is l2.
NormKind norm_kind(std::string_view text);
std::vector<double> normalizer_transform(NormKind kind, const MatrixView& x);

}  // namespace zq::ml::preprocessing
