// Power transformer: one Yeo-Johnson or Box-Cox parameter per column, the
// grid value k * 0.1 (k = -20..20) whose transformed column varies least.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <string>
#include <vector>

namespace zq::ml::preprocessing {

struct PowerTransformer {
  std::string method = "yeo-johnson";
  std::vector<double> lambdas;
};

enum class PowerMethod { YeoJohnson, BoxCox, Identity };
PowerMethod power_method(const std::string& text);  // exact texts; anything else leaves values unchanged
double power_transform_value(PowerMethod m, double v, double lambda);

// Columns are independent and are fitted in parallel; each lambda is the same
// as a serial fit's.
void power_transformer_fit(PowerTransformer& p, const MatrixView& x);
void power_transformer_transform_into(const PowerTransformer& p, const MatrixView& x, std::span<double> out);
std::vector<double> power_transformer_transform(const PowerTransformer& p, const MatrixView& x);

}  // namespace zq::ml::preprocessing
