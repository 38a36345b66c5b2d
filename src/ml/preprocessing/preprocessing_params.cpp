#include "ml/preprocessing/preprocessing_params.hpp"

namespace zq::ml::preprocessing {

std::string min_below_max(const Params& p) {
  const double low = p.real("feature_range_min"), high = p.real("feature_range_max");
  if (low < high) return "";
  return "feature_range_min must be below feature_range_max; got " + quoted_value(low) + " and " + quoted_value(high);
}

std::string percentiles_in_order(const Params& p) {
  const auto [low, high] = p.pair("quantile_range");
  if (0.0 <= low && low <= high && high <= 100.0) return "";
  return "quantile_range must hold two percentiles with 0 <= low <= high <= 100; got " +
         quoted_value(p.pair("quantile_range"));
}

std::string some_output(const Params& p) {
  if (p.count("degree") > 0 || p.flag("include_bias")) return "";
  return "degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True";
}

}  // namespace zq::ml::preprocessing
