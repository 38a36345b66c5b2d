// The fit-transform command: one of nine transformers, by name, fitted on
// `data` and applied to it.
#include <functional>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/options/command_inputs.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "ml/preprocessing/kbins_discretizer.hpp"
#include "ml/preprocessing/max_abs_scaler.hpp"
#include "ml/preprocessing/min_max_scaler.hpp"
#include "ml/preprocessing/polynomial_features.hpp"
#include "ml/preprocessing/power_transformer.hpp"
#include "ml/preprocessing/quantile_transformer.hpp"
#include "ml/preprocessing/robust_scaler.hpp"
#include "ml/preprocessing/simple_imputer.hpp"
#include "ml/preprocessing/standard_scaler.hpp"

namespace zq::charts {

namespace {

namespace pp = ml::preprocessing;
using ml::linalg::MatrixView;

struct Transformed {
  std::vector<double> values;
  size_t cols = 0;
  std::string extra;  // the transformer's own trailing key, written
};

template <class T>
Transformed fit_apply(T& t, const MatrixView& x, void (*fit)(T&, const MatrixView&),
                      std::vector<double> (*transform)(const T&, const MatrixView&)) {
  Transformed out;
  out.cols = x.n_cols;
  if (x.n_rows == 0) return out;  // nothing to learn from and nothing to map
  fit(t, x);
  out.values = transform(t, x);
  return out;
}

std::string extra_array(const char* key, const std::vector<double>& v) {
  std::string s = ",\"";
  s += key;
  s += "\":";
  ml_json::append_number_array(s, v);
  return s;
}

// The transform by name; nullopt for an unknown name. A size too large for
// memory is refused by the transformer (InputError) before it allocates.
std::optional<Transformed> run_transformer(const FitTransformInput& in, std::string_view name, const MatrixView& x) {
  if (name == "StandardScaler") {
    pp::StandardScaler s;
    return fit_apply(s, x, pp::standard_scaler_fit, pp::standard_scaler_transform);
  }
  if (name == "MinMaxScaler") {
    pp::MinMaxScaler s;
    return fit_apply(s, x, pp::min_max_scaler_fit, pp::min_max_scaler_transform);
  }
  if (name == "MaxAbsScaler") {
    pp::MaxAbsScaler s;
    return fit_apply(s, x, pp::max_abs_scaler_fit, pp::max_abs_scaler_transform);
  }
  if (name == "RobustScaler") {
    pp::RobustScaler s;
    return fit_apply(s, x, pp::robust_scaler_fit, pp::robust_scaler_transform);
  }
  if (name == "SimpleImputer") {
    pp::SimpleImputer s;
    s.strategy = in.strategy.value_or("mean");
    s.fill_value = in.fill_value.value_or(0.0);
    Transformed t = fit_apply(s, x, pp::simple_imputer_fit, pp::simple_imputer_transform);
    t.extra = extra_array("statistics", s.statistics);
    return t;
  }
  if (name == "QuantileTransformer") {
    pp::QuantileTransformer q;
    q.n_quantiles = in.n_quantiles.value_or(1000);
    q.output_distribution = in.output_distribution.value_or("uniform");
    // The size is checked even when there is no row to fit on.
    ml::checked_cells(x.n_cols, q.n_quantiles, "n_quantiles");
    return fit_apply(q, x, pp::quantile_transformer_fit, pp::quantile_transformer_transform);
  }
  if (name == "KBinsDiscretizer") {
    pp::KBinsDiscretizer k;
    k.n_bins = in.n_bins.value_or(5);
    k.strategy = in.strategy.value_or("quantile");
    ml::checked_cells(x.n_cols, ml::checked_sum(k.n_bins, 1, "n_bins"), "n_bins");
    return fit_apply(k, x, pp::kbins_fit, pp::kbins_transform);
  }
  if (name == "PowerTransformer") {
    pp::PowerTransformer p;
    p.method = in.method.value_or("yeo-johnson");
    Transformed t = fit_apply(p, x, pp::power_transformer_fit, pp::power_transformer_transform);
    t.extra = extra_array("lambdas", p.lambdas);
    return t;
  }
  if (name == "PolynomialFeatures") {
    pp::PolynomialFeatures p;
    p.degree = in.degree.value_or(2);
    p.interaction_only = in.interaction_only.value_or(false);
    p.include_bias = in.include_bias.value_or(true);
    pp::polynomial_features_fit(p, x.n_cols);
    Transformed t;
    t.cols = p.n_terms;
    if (x.n_rows > 0) t.values = pp::polynomial_features_transform(p, x);
    t.extra = ",\"n_features_out\":";
    text::append_uint(t.extra, p.n_terms);
    return t;
  }
  return std::nullopt;
}

const char* size_key(std::string_view name) {
  if (name == "PolynomialFeatures") return "degree";
  if (name == "KBinsDiscretizer") return "n_bins";
  if (name == "QuantileTransformer") return "n_quantiles";
  return nullptr;
}

std::string error_object(std::string_view message) {
  std::string out = "{\"error\":";
  json::append_string(out, message);
  out += '}';
  return out;
}

}  // namespace

std::string ml_fit_transform_impl(std::string_view input) {
  InputRead<FitTransformInput> read = read_fit_transform_input(input);
  if (!read.ok()) read.value = FitTransformInput{};
  const FitTransformInput& in = read.value;
  const ml_json::JsonRows rows = ml_json::json_rows_of(in.data);
  const size_t n = rows.rows(), cols = rows.first_width();
  const std::vector<double> values = rows.laid_out(cols);
  const std::string_view name = in.name ? std::string_view(*in.name) : std::string_view();
  std::optional<Transformed> t;
  try {
    t = run_transformer(in, name, {values.data(), n, cols});
  } catch (const ml::InputError&) {
    const char* key = size_key(name);
    if (!key) throw;
    return error_object(std::string(key) + " too large");
  }
  if (!t) return error_object("unknown transformer: " + std::string(name));
  std::string out = "{\"data\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    ml_json::append_number_array(out, std::span<const double>(t->values).subspan(i * t->cols, t->cols));
  }
  out += "],\"n\":";
  text::append_uint(out, n);
  out += ",\"cols\":";
  text::append_uint(out, t->cols);
  out += t->extra;
  out += '}';
  return out;
}

}  // namespace zq::charts
