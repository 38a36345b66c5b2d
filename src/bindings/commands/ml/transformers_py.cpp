// Python bodies of polynomial features, the k-bins discretiser and the power
// and quantile transformers. None of their fits is recorded.
#include "bindings/commands/ml/transformer_body_py.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "ml/preprocessing/kbins_discretizer.hpp"
#include "ml/preprocessing/polynomial_features.hpp"
#include "ml/preprocessing/power_transformer.hpp"
#include "ml/preprocessing/preprocessing_params.hpp"
#include "ml/preprocessing/quantile_transformer.hpp"

namespace zq::ml {

using py::Call;
using linalg::MatrixView;
namespace pre = zq::ml::preprocessing;

namespace {

struct PolynomialState : LearnedState {
  pre::PolynomialFeatures model;
  static void configure(pre::PolynomialFeatures& m, const Params& p) { pre::configure(m, p); }
};
// The bin edges are learned from the finite values; a value that is not
// finite falls in a bin by the edge comparisons.
struct KBinsState : LearnedState {
  static constexpr MissingValues missing = MissingValues::Kept;
  pre::KBinsDiscretizer model;
  static void configure(pre::KBinsDiscretizer& m, const Params& p) { pre::configure(m, p); }
};
// Box-Cox is defined for positive values only.
struct PowerState : LearnedState {
  static void require_domain(const pre::PowerTransformer& m, const MatrixView& x) {
    if (pre::power_method(m.method) != pre::PowerMethod::BoxCox) return;
    const std::size_t n = x.size();
    std::size_t at = 0;
    while (at < n && !(x.values[at] <= 0.0)) ++at;  // NaN is refused as missing elsewhere
    if (at == n) return;
    py::raise_value_error("X contains a value of 0 or less (" + plain_shortest(x.values[at]) + ") at row " +
                          std::to_string(at / x.n_cols) + ", column " + std::to_string(at % x.n_cols) +
                          ": the box-cox method needs strictly positive values; method=\"yeo-johnson\" takes values "
                          "of any sign");
  }
  pre::PowerTransformer model;
  static void configure(pre::PowerTransformer& m, const Params& p) { pre::configure(m, p); }
};
struct QuantileState : LearnedState {
  pre::QuantileTransformer model;
  static void configure(pre::QuantileTransformer& m, const Params& p) { pre::configure(m, p); }
};

// X is finite (refused otherwise): a product that is not has overflowed,
// and is refused in words as the models refuse such values.
PyObject* poly_out(const pre::PolynomialFeatures& m, const MatrixView& x) {
  pre::polynomial_features_output_cells(m, x);  // refuses a wrong width or a size too large first
  require_output_columns(x.n_rows, m.n_terms);
  NewMatrixArray out = ml_new_matrix_array(x.n_rows, m.n_terms);
  pre::polynomial_features_transform_into(m, x, out.values);
  require_finite_result(out.values, "the polynomial features are");
  return out.array.release();
}
void poly_fit(pre::PolynomialFeatures& m, const MatrixView& x) { pre::polynomial_features_fit(m, x.n_cols); }

PyObject* poly_terms(const pre::PolynomialFeatures& m) { return py::new_uint(m.n_terms); }
constexpr py::GetterRow kPolynomialGetters[] = {
    {"n_output_features_", learned_getter<PolynomialState, poly_terms>}};
py::ClassMembers polynomial_members{"PolynomialFeatures", nullptr, kPolynomialGetters};
ZQ_REGISTER_CLASS_MEMBERS(polynomial_members);

PyObject* power_lambdas(const pre::PowerTransformer& m) { return float_list(m.lambdas); }
constexpr py::GetterRow kPowerGetters[] = {{"lambdas_", learned_getter<PowerState, power_lambdas>}};
py::ClassMembers power_members{"PowerTransformer", nullptr, kPowerGetters};
ZQ_REGISTER_CLASS_MEMBERS(power_members);

}  // namespace

PyObject* polynomial_fit_body(Call& call) { return fit_none<PolynomialState, poly_fit>(call); }
PyObject* polynomial_transform_body(Call& call) { return with_x_shared<PolynomialState>(call, poly_out); }
PyObject* polynomial_fit_transform_body(Call& call) {
  return with_x_exclusive<PolynomialState>(call, [](auto& m, const MatrixView& x) {
    poly_fit(m, x);
    return poly_out(m, x);
  });
}

PyObject* kbins_fit_body(Call& call) { return fit_none<KBinsState, pre::kbins_fit>(call); }
PyObject* kbins_transform_body(Call& call) { return transform_same<KBinsState, pre::kbins_transform>(call); }
PyObject* kbins_fit_transform_body(Call& call) {
  return fit_transform_same<KBinsState, pre::kbins_fit, pre::kbins_transform>(call);
}

PyObject* power_fit_body(Call& call) { return fit_none<PowerState, pre::power_transformer_fit>(call); }
PyObject* power_transform_body(Call& call) {
  return transform_same<PowerState, pre::power_transformer_transform_into>(call);
}
PyObject* power_fit_transform_body(Call& call) {
  return fit_transform_same<PowerState, pre::power_transformer_fit, pre::power_transformer_transform_into>(call);
}

PyObject* quantile_fit_body(Call& call) { return fit_none<QuantileState, pre::quantile_transformer_fit>(call); }
PyObject* quantile_transform_body(Call& call) {
  return transform_same<QuantileState, pre::quantile_transformer_transform_into>(call);
}
PyObject* quantile_fit_transform_body(Call& call) {
  return fit_transform_same<QuantileState, pre::quantile_transformer_fit, pre::quantile_transformer_transform_into>(call);
}

}  // namespace zq::ml
