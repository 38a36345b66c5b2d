// Quantile transformer: each value's share of the column's reference values
// at or below it ("uniform"), or that share through the inverse normal
// distribution function ("normal").
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::ml::preprocessing {

struct QuantileTransformer {
  std::string output_distribution = "uniform";
  std::vector<std::vector<double>> quantiles;  // n_quantiles references per fitted column
  std::uint64_t n_quantiles = 1000;
};

// Acklam's rational approximation of the inverse standard normal
// distribution function (no refinement step).
double inverse_normal_cdf(double p);

// Columns sorted in a total order (NaN last), on the pool. A matrix with
// columns but no rows has no reference to take: InputError.
void quantile_transformer_fit(QuantileTransformer& q, const MatrixView& x);
void quantile_transformer_transform_into(const QuantileTransformer& q, const MatrixView& x, std::span<double> out);
std::vector<double> quantile_transformer_transform(const QuantileTransformer& q, const MatrixView& x);
std::vector<double> quantile_transformer_fit_transform(QuantileTransformer& q, const MatrixView& x);

}  // namespace zq::ml::preprocessing
