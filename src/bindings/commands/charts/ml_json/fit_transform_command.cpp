// The fit-transform command: one of nine transformers, by name, fitted on
// `data` and applied to it.
#include <optional>

#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/options/command_inputs.hpp"
#include "core/text/number_text.hpp"
#include "ml/preprocessing/kbins_discretizer.hpp"
#include "ml/preprocessing/max_abs_scaler.hpp"
#include "ml/preprocessing/min_max_scaler.hpp"
#include "ml/preprocessing/polynomial_features.hpp"
#include "ml/preprocessing/power_transformer.hpp"
#include "ml/preprocessing/preprocessing_params.hpp"
#include "ml/preprocessing/quantile_transformer.hpp"
#include "ml/preprocessing/robust_scaler.hpp"
#include "ml/preprocessing/simple_imputer.hpp"
#include "ml/preprocessing/standard_scaler.hpp"

namespace zq::charts {

namespace {

namespace pp = ml::preprocessing;
using ml::linalg::MatrixView;

// A row-major matrix for the answer: `values` holds `cols` numbers for each input row, and the row
// count is left to the caller, which already has it. `extra` starts with its own comma because it
// is appended straight after the "cols" number; it stays empty for transformers that add no key.
struct Transformed {
  std::vector<double> values;
  size_t cols = 0;
  std::string extra;  // the transformer's own trailing key, written
};

// Takes the output width from the input, so it suits only transformers that give back one column
// per input column; polynomial_features does without it for that reason. `t` is left fitted, which
// lets a caller read what was learnt once this returns.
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

// Writes `,"key":[...]`. The key goes in unescaped, so it must be plain text that needs no JSON
// escaping.
std::string extra_array(const char* key, const std::vector<double>& v) {
  std::string s = ",\"";
  s += key;
  s += "\":";
  ml_json::append_number_array(s, v);
  return s;
}

Transformed standard_scaler(const ml::Params&, const MatrixView& x) {
  pp::StandardScaler s;
  return fit_apply(s, x, pp::standard_scaler_fit, pp::standard_scaler_transform);
}

Transformed min_max_scaler(const ml::Params&, const MatrixView& x) {
  pp::MinMaxScaler s;
  return fit_apply(s, x, pp::min_max_scaler_fit, pp::min_max_scaler_transform);
}

Transformed max_abs_scaler(const ml::Params&, const MatrixView& x) {
  pp::MaxAbsScaler s;
  return fit_apply(s, x, pp::max_abs_scaler_fit, pp::max_abs_scaler_transform);
}

Transformed robust_scaler(const ml::Params&, const MatrixView& x) {
  pp::RobustScaler s;
  return fit_apply(s, x, pp::robust_scaler_fit, pp::robust_scaler_transform);
}

Transformed simple_imputer(const ml::Params& p, const MatrixView& x) {
  pp::SimpleImputer s;
  pp::configure(s, p);
  Transformed t = fit_apply(s, x, pp::simple_imputer_fit, pp::simple_imputer_transform);
  // `statistics` is read only after fit_apply has fitted `s`; taken earlier it would show the
  // unfitted state. With no rows the fit is skipped and the array is whatever a configured but
  // unfitted imputer holds.
  t.extra = extra_array("statistics", s.statistics);
  return t;
}

Transformed quantile_transformer(const ml::Params& p, const MatrixView& x) {
  pp::QuantileTransformer q;
  pp::configure(q, p);
  // The size is checked even when there is no row to fit on.
  ml::checked_cells(x.n_cols, q.n_quantiles, "n_quantiles");
  return fit_apply(q, x, pp::quantile_transformer_fit, pp::quantile_transformer_transform);
}

Transformed kbins_discretizer(const ml::Params& p, const MatrixView& x) {
  pp::KBinsDiscretizer k;
  pp::configure(k, p);
  // n_bins bins are bounded by n_bins + 1 edges, so the check counts one more than the setting: 5
  // bins are checked as 6 per column. The addition itself goes through checked_sum, as n_bins
  // comes from the input and may be huge.
  ml::checked_cells(x.n_cols, ml::checked_sum(k.n_bins, 1, "n_bins"), "n_bins");
  return fit_apply(k, x, pp::kbins_fit, pp::kbins_transform);
}

Transformed power_transformer(const ml::Params& p, const MatrixView& x) {
  pp::PowerTransformer t;
  pp::configure(t, p);
  Transformed out = fit_apply(t, x, pp::power_transformer_fit, pp::power_transformer_transform);
  out.extra = extra_array("lambdas", t.lambdas);
  return out;
}

// The fit needs only the column count, so it runs even without rows and n_terms is known for an
// empty answer too. It has to come before `cols` is set, since the output is n_terms wide rather
// than as wide as the input; "cols" and "n_features_out" therefore carry the same number.
Transformed polynomial_features(const ml::Params& p, const MatrixView& x) {
  pp::PolynomialFeatures f;
  pp::configure(f, p);
  pp::polynomial_features_fit(f, x.n_cols);
  Transformed t;
  t.cols = f.n_terms;
  if (x.n_rows > 0) t.values = pp::polynomial_features_transform(f, x);
  t.extra = ",\"n_features_out\":";
  text::append_uint(t.extra, f.n_terms);
  return t;
}

// The settings each transformer reads from the input, judged by its class's
// table; the scalers take none (theirs are fixed).
constexpr ml_json::CommandKey kImputerKeys[] = {{"strategy", "strategy"}, {"fill_value", "fill_value"}};
constexpr ml_json::CommandKey kQuantileKeys[] = {{"n_quantiles", "n_quantiles"},
                                                 {"output_distribution", "output_distribution"}};
constexpr ml_json::CommandKey kBinsKeys[] = {{"n_bins", "n_bins"}, {"strategy", "strategy"}};
constexpr ml_json::CommandKey kPowerKeys[] = {{"method", "method"}};
constexpr ml_json::CommandKey kPolynomialKeys[] = {
    {"degree", "degree"}, {"interaction_only", "interaction_only"}, {"include_bias", "include_bias"}};

// Ties a transformer's name to the settings it accepts and the function that runs it.
// command_params walks only the keys of the chosen row, so a setting that belongs to another
// transformer, such as n_bins given with PowerTransformer, is not looked at there.
struct TransformerRow {
  std::string_view name;
  ml_json::CommandParams params;
  Transformed (*run)(const ml::Params&, const MatrixView&);
  const char* size_key;  // the setting an InputError for a size too large names, or null
};

// The key spans point at the static arrays above, so they stay valid as long as the table does.
// The scalers have an empty span and so run on their class's defaults.
const TransformerRow kTransformers[] = {
    {"StandardScaler", {&pp::kStandardScalerShape, {}}, standard_scaler, nullptr},
    {"MinMaxScaler", {&pp::kMinMaxScalerShape, {}}, min_max_scaler, nullptr},
    {"MaxAbsScaler", {&pp::kMaxAbsScalerShape, {}}, max_abs_scaler, nullptr},
    {"RobustScaler", {&pp::kRobustScalerShape, {}}, robust_scaler, nullptr},
    {"SimpleImputer", {&pp::kSimpleImputerShape, kImputerKeys}, simple_imputer, nullptr},
    {"QuantileTransformer", {&pp::kQuantileShape, kQuantileKeys}, quantile_transformer, "n_quantiles"},
    {"KBinsDiscretizer", {&pp::kBinsShape, kBinsKeys}, kbins_discretizer, "n_bins"},
    {"PowerTransformer", {&pp::kPowerShape, kPowerKeys}, power_transformer, nullptr},
    {"PolynomialFeatures", {&pp::kPolynomialShape, kPolynomialKeys}, polynomial_features, "degree"},
};

// The match is exact, case included. An absent name arrives as an empty text, matches no row and
// gives null.
const TransformerRow* transformer_named(std::string_view name) {
  for (const TransformerRow& row : kTransformers)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

// A text that is no record as a whole is read as an empty one (no name); a
// field or a setting of the named transformer that cannot be used is
// answered {"error": ...} naming it.
std::string ml_fit_transform_impl(std::string_view input) {
  InputRead<FitTransformInput> read = read_fit_transform_input(input);
  if (!read.ok()) {
    if (!read.whole) return ml_json::error_answer_text(read.error);
    // With the name gone, the lookup below fails and the answer is "unknown transformer: " with
    // nothing after the colon.
    read.value = FitTransformInput{};
  }
  const FitTransformInput& in = read.value;
  const ml_json::JsonRows rows = ml_json::json_rows_of(in.data);
  // The first row sets the width, and laid_out fits the others to it: rows [1,2], [3], [4,5,6]
  // become 1 2, 3 0, 4 5. The matrix view passed to `run` points into `values`, which must outlive
  // that call.
  const size_t n = rows.rows(), cols = rows.first_width();
  const std::vector<double> values = rows.laid_out(cols);
  const std::string_view name = in.name ? std::string_view(*in.name) : std::string_view();
  const TransformerRow* row = transformer_named(name);
  if (!row) return ml_json::error_answer_text("unknown transformer: " + std::string(name));
  std::optional<Transformed> t;
  try {
    // The settings are judged before `run` is entered, so a refused value stops the command before
    // anything is fitted.
    t = row->run(ml_json::command_params(in.params, row->params), {values.data(), n, cols});
  } catch (const ml_json::CommandInputError& e) {
    return ml_json::error_answer_text(e.what());
  } catch (const ml::InputError&) {
    // A row with a size_key answers under that key, for example "n_bins too large", in place of
    // the error's own text. For the other rows the exception leaves the command unchanged.
    if (!row->size_key) throw;
    return ml_json::error_answer_text(std::string(row->size_key) + " too large");
  }
  std::string out = "{\"data\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    // Relies on `values` holding n x t->cols numbers: with 3 columns, row 2 is the slice from
    // index 6 to 8. A transformer that set `cols` wrongly would send subspan out of range.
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
