/*
 * Copies parameter values into the model structs and judges parameters that depend on each other.
 * The configure overloads read by name and kind, so both must match the rows of the parameter
 * tables. They write settings only and leave fitted state alone.
 */
#include "ml/preprocessing/preprocessing_params.hpp"

#include "ml/preprocessing/kbins_discretizer.hpp"
#include "ml/preprocessing/polynomial_features.hpp"
#include "ml/preprocessing/power_transformer.hpp"
#include "ml/preprocessing/quantile_transformer.hpp"
#include "ml/preprocessing/simple_imputer.hpp"

namespace zq::ml::preprocessing {

void configure(SimpleImputer& m, const Params& p) {
  m.strategy = p.text("strategy");
  m.fill_value = p.real("fill_value");
}

void configure(KBinsDiscretizer& m, const Params& p) {
  m.n_bins = p.count("n_bins");
  m.strategy = p.text("strategy");
}

void configure(PowerTransformer& m, const Params& p) { m.method = p.text("method"); }

void configure(QuantileTransformer& m, const Params& p) {
  m.n_quantiles = p.count("n_quantiles");
  m.output_distribution = p.text("output_distribution");
}

void configure(PolynomialFeatures& m, const Params& p) {
  m.degree = p.count("degree");
  m.interaction_only = p.flag("interaction_only");
  m.include_bias = p.flag("include_bias");
}

std::string min_below_max(const Params& p) {
  const double low = p.real("feature_range_min"), high = p.real("feature_range_max");
  // Equal ends are refused too, since the inverse transform divides by their difference. NaN fails
  // the comparison and is refused as well.
  if (low < high) return "";
  return "feature_range_min must be below feature_range_max; got " + quoted_value(low) + " and " + quoted_value(high);
}

std::string percentiles_in_order(const Params& p) {
  const auto [low, high] = p.pair("quantile_range");
  // Written as the accepted case, so NaN is refused. (25, 75) and (50, 50) pass, (75, 25) does
  // not.
  if (0.0 <= low && low <= high && high <= 100.0) return "";
  return "quantile_range must hold two percentiles with 0 <= low <= high <= 100; got " +
         quoted_value(p.pair("quantile_range"));
}

std::string some_output(const Params& p) {
  // Degree 0 is still useful with the bias, which gives the column of ones.
  if (p.count("degree") > 0 || p.flag("include_bias")) return "";
  return "degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True";
}

}  // namespace zq::ml::preprocessing
