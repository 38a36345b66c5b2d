// Python bodies of the scalers, the normaliser and the imputer. Only the
// scalers' fit is fingerprinted and recorded; partial_fit and fit_transform
// record nothing.
#include "bindings/commands/ml/transformer_body_py.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "ml/preprocessing/max_abs_scaler.hpp"
#include "ml/preprocessing/min_max_scaler.hpp"
#include "ml/preprocessing/preprocessing_params.hpp"
#include "ml/preprocessing/robust_scaler.hpp"
#include "ml/preprocessing/simple_imputer.hpp"
#include "ml/preprocessing/standard_scaler.hpp"

namespace zq::ml {

using py::Call;
using linalg::MatrixView;
namespace pre = zq::ml::preprocessing;

namespace {

// The mean of each column sums its values (also when only the deviation is
// asked for): all means are finite only when X was (see fit_proving).
struct StandardState : LearnedState {
  // False means unproven, not that X is bad: a column holding 1e308 twice is finite, yet its sum
  // overflows. With both flags off the means are not taken as evidence at all.
  static bool fit_proves(const pre::StandardScaler& m) { return (m.with_mean || m.with_std) && all_finite(m.mean); }
  static void require_finite_fit(const pre::StandardScaler& m) {
    // The means are checked before the scales, so when both overflowed the error names the means.
    require_finite_result(m.mean, "the column means are");
    require_finite_result(m.scale, "the column scales are");
  }
  pre::StandardScaler model;
  // Copies settings only; what the model has learned is left alone.
  static void configure(pre::StandardScaler& m, const Params& p) {
    m.with_mean = p.flag("with_mean");
    m.with_std = p.flag("with_std");
  }
};
// NaN is a missing value to the min-max and max-abs scalers: skipped by the
// fits, kept by the transforms. An infinity of X becomes an extreme of its
// column, so finite extremes prove X had none (see fit_proving).
struct MinMaxState : LearnedState {
  // The state type carries the rule for NaN. Each body below names its state as a template
  // argument, so fit, transform and inverse of one scaler follow the same rule as long as they
  // name the same state.
  static constexpr MissingValues missing = MissingValues::NanMissing;
  // Both extremes are needed. In a column of 1 and minus infinity the maximum is a finite 1, and
  // only the minimum shows the infinity.
  static bool fit_proves(const pre::MinMaxScaler& m) { return all_finite(m.data_min) && all_finite(m.data_max); }
  // Finite extremes whose difference is not: the range of a column overflowed.
  static void require_finite_fit(const pre::MinMaxScaler& m) { require_finite_result(m.data_range, "the column ranges are"); }
  pre::MinMaxScaler model;
  static void configure(pre::MinMaxScaler& m, const Params& p) {
    // The target range arrives as two separate real parameters, unlike the quantile range of
    // RobustState, which is one pair.
    m.feature_range_min = p.real("feature_range_min");
    m.feature_range_max = p.real("feature_range_max");
  }
};
struct MaxAbsState : LearnedState {
  static constexpr MissingValues missing = MissingValues::NanMissing;
  // One check is enough here: the absolute value turns an infinity of either sign into a positive
  // one, which then is the column's maximum.
  static bool fit_proves(const pre::MaxAbsScaler& m) { return all_finite(m.max_abs); }
  pre::MaxAbsScaler model;
  // This scaler has no settings to copy. The empty function gives the state the same static
  // interface as its neighbours.
  static void configure(pre::MaxAbsScaler&, const Params&) {}
};
// There is no fit_proves here, and finite results could not serve as one: quantiles can ignore an
// infinity at the edge of a column. The median of 1, 2 and infinity is 2.
struct RobustState : LearnedState {
  pre::RobustScaler model;
  static void configure(pre::RobustScaler& m, const Params& p) {
    m.with_centering = p.flag("with_centering");
    m.with_scaling = p.flag("with_scaling");
    // The pair is unpacked in order, the low quantile first. Swapping the two targets would still
    // compile.
    std::tie(m.quantile_low, m.quantile_high) = p.pair("quantile_range");
  }
};
// Every value that is not finite is what the imputer replaces.
struct ImputerState : LearnedState {
  // Infinities count as missing here as well as NaN, so this state uses Kept where the min-max and
  // max-abs states use NanMissing.
  static constexpr MissingValues missing = MissingValues::Kept;
  pre::SimpleImputer model;
  // The pre:: prefix is needed: inside the struct a bare configure would find this very function.
  static void configure(pre::SimpleImputer& m, const Params& p) { pre::configure(m, p); }
};

// ---- learned attributes

PyObject* ss_mean(const pre::StandardScaler& m) { return float_list(m.mean); }
PyObject* ss_scale(const pre::StandardScaler& m) { return float_list(m.scale); }
PyObject* ss_var(const pre::StandardScaler& m) { return float_list(m.var); }
// The one attribute of this group that is a single integer and not a list with one float per
// column.
PyObject* ss_seen(const pre::StandardScaler& m) { return py::new_uint(m.n_samples_seen); }
// Each row ties a Python attribute name to a reader through learned_getter. The state named in a
// row must be the one whose model type the reader takes, and a new learned attribute needs both a
// reader and a row.
constexpr py::GetterRow kStandardGetters[] = {{"mean_", learned_getter<StandardState, ss_mean>},
                                              {"scale_", learned_getter<StandardState, ss_scale>},
                                              {"var_", learned_getter<StandardState, ss_var>},
                                              {"n_samples_seen_", learned_getter<StandardState, ss_seen>}};
py::ClassMembers standard_members{"StandardScaler", nullptr, kStandardGetters};
ZQ_REGISTER_CLASS_MEMBERS(standard_members);

PyObject* mm_min(const pre::MinMaxScaler& m) { return float_list(m.data_min); }
PyObject* mm_range(const pre::MinMaxScaler& m) { return float_list(m.data_range); }
// Unlike the two attributes above, this one is not read from a field of the model but asked from
// min_max_scaler_scale, the core's own function for it.
PyObject* mm_scale(const pre::MinMaxScaler& m) { return float_list(pre::min_max_scaler_scale(m)); }
constexpr py::GetterRow kMinMaxGetters[] = {{"data_min_", learned_getter<MinMaxState, mm_min>},
                                            {"data_range_", learned_getter<MinMaxState, mm_range>},
                                            {"scale_", learned_getter<MinMaxState, mm_scale>}};
py::ClassMembers min_max_members{"MinMaxScaler", nullptr, kMinMaxGetters};
ZQ_REGISTER_CLASS_MEMBERS(min_max_members);

PyObject* ma_max(const pre::MaxAbsScaler& m) { return float_list(m.max_abs); }
constexpr py::GetterRow kMaxAbsGetters[] = {{"max_abs_", learned_getter<MaxAbsState, ma_max>}};
py::ClassMembers max_abs_members{"MaxAbsScaler", nullptr, kMaxAbsGetters};
ZQ_REGISTER_CLASS_MEMBERS(max_abs_members);

PyObject* rs_center(const pre::RobustScaler& m) { return float_list(m.center); }
PyObject* rs_scale(const pre::RobustScaler& m) { return float_list(m.scale); }
constexpr py::GetterRow kRobustGetters[] = {{"center_", learned_getter<RobustState, rs_center>},
                                            {"scale_", learned_getter<RobustState, rs_scale>}};
py::ClassMembers robust_members{"RobustScaler", nullptr, kRobustGetters};
ZQ_REGISTER_CLASS_MEMBERS(robust_members);

// The vector shown here as statistics_ also serves as the record of the fitted width, see
// imputer_transform_fitted_width.
PyObject* si_stats(const pre::SimpleImputer& m) { return float_list(m.statistics); }
constexpr py::GetterRow kImputerGetters[] = {{"statistics_", learned_getter<ImputerState, si_stats>}};
py::ClassMembers imputer_members{"SimpleImputer", nullptr, kImputerGetters};
ZQ_REGISTER_CLASS_MEMBERS(imputer_members);

}  // namespace

// ---- StandardScaler

PyObject* standard_scaler_fit_body(Call& call) { return fit_none<StandardState, pre::standard_scaler_fit_impl>(call); }
// Takes the same fit_none path as fit, with the same state and its finiteness checks; only the
// core function differs.
PyObject* standard_scaler_partial_fit_body(Call& call) {
  return fit_none<StandardState, pre::standard_scaler_partial_fit>(call);
}
PyObject* standard_scaler_transform_body(Call& call) {
  return transform_same<StandardState, pre::standard_scaler_transform_into>(call);
}
// The fitting function given here is standard_scaler_fit, while fit passes
// standard_scaler_fit_impl. The other scalers keep the same split, so do not swap one for the
// other when copying a body.
PyObject* standard_scaler_fit_transform_body(Call& call) {
  return fit_transform_same<StandardState, pre::standard_scaler_fit, pre::standard_scaler_transform_into>(call);
}
// The inverse runs through the same template as transform, so the input is handled by the same
// StandardState rules in both directions.
PyObject* standard_scaler_inverse_transform_body(Call& call) {
  return transform_same<StandardState, pre::standard_scaler_inverse_transform>(call);
}

// ---- MinMaxScaler

PyObject* min_max_scaler_fit_body(Call& call) { return fit_none<MinMaxState, pre::min_max_scaler_fit_impl>(call); }
PyObject* min_max_scaler_partial_fit_body(Call& call) {
  return fit_none<MinMaxState, pre::min_max_scaler_partial_fit>(call);
}
PyObject* min_max_scaler_transform_body(Call& call) {
  return transform_same<MinMaxState, pre::min_max_scaler_transform_into>(call);
}
PyObject* min_max_scaler_fit_transform_body(Call& call) {
  return fit_transform_same<MinMaxState, pre::min_max_scaler_fit, pre::min_max_scaler_transform_into>(call);
}
// Going through MinMaxState means that NaN counts as missing here too, so an output of transform
// that holds NaN is read by the same rule on its way back.
PyObject* min_max_scaler_inverse_transform_body(Call& call) {
  return transform_same<MinMaxState, pre::min_max_scaler_inverse_transform>(call);
}

// ---- MaxAbsScaler

PyObject* max_abs_scaler_fit_body(Call& call) { return fit_none<MaxAbsState, pre::max_abs_scaler_fit_impl>(call); }
PyObject* max_abs_scaler_partial_fit_body(Call& call) {
  return fit_none<MaxAbsState, pre::max_abs_scaler_partial_fit>(call);
}
PyObject* max_abs_scaler_transform_body(Call& call) {
  return transform_same<MaxAbsState, pre::max_abs_scaler_transform_into>(call);
}
PyObject* max_abs_scaler_fit_transform_body(Call& call) {
  return fit_transform_same<MaxAbsState, pre::max_abs_scaler_fit, pre::max_abs_scaler_transform_into>(call);
}

// ---- Normalizer: learns nothing, so even fit_transform takes shared use.

PyObject* normalizer_transform_body(Call& call) {
  return body([&] {
    ShapedRecord& rec = shaped(call.self());
    // Taken before the parameters are read and held until the result is built, so norm cannot be
    // changed in the middle of the call by a user that needs exclusive access.
    py::ReadBorrow hold(call.self());
    const pre::NormKind kind = pre::norm_kind(rec.params.text("norm"));
    // x has to outlive the views taken from it, so it is a named local and not a temporary inside
    // the next line.
    XInput x(call.arg("x"));
    // Rows are normalised without changing the shape, so the result takes its row and column
    // counts from X.
    return matrix_out(pre::normalizer_transform(kind, x.view()), x.view().n_rows, x.view().n_cols);
  });
}

// ---- RobustScaler

PyObject* robust_scaler_fit_body(Call& call) { return fit_none<RobustState, pre::robust_scaler_fit_impl>(call); }
// What transform uses are the centre and scale learned by fit; the quantile range matters only
// while fitting.
PyObject* robust_scaler_transform_body(Call& call) {
  return transform_same<RobustState, pre::robust_scaler_transform_into>(call);
}
PyObject* robust_scaler_fit_transform_body(Call& call) {
  return fit_transform_same<RobustState, pre::robust_scaler_fit, pre::robust_scaler_transform_into>(call);
}

// ---- SimpleImputer

PyObject* simple_imputer_fit_body(Call& call) { return fit_none<ImputerState, pre::simple_imputer_fit>(call); }
namespace {
// The imputer's core fills columns past its fitted width with fill_value;
// through Python, X keeps the width of the fit as every model's X does.
std::vector<double> imputer_transform_fitted_width(const pre::SimpleImputer& m, const MatrixView& x) {
  // statistics has one entry for each column seen at fit, so its size is the width X must have.
  // After a fit on 3 columns an X of 4 is refused here, before the core could fill the fourth.
  require_feature_count(m.statistics.size(), x.n_cols);
  return pre::simple_imputer_transform(m, x);
}
}  // namespace

// Uses the wrapper above and not the core function, because X may come with a different width than
// the fit had.
PyObject* simple_imputer_transform_body(Call& call) {
  return transform_same<ImputerState, imputer_transform_fitted_width>(call);
}
// The core transform can be passed directly here: the statistics were just learned from the same
// X, so the widths cannot differ.
PyObject* simple_imputer_fit_transform_body(Call& call) {
  return fit_transform_same<ImputerState, pre::simple_imputer_fit, pre::simple_imputer_transform>(call);
}

}  // namespace zq::ml
