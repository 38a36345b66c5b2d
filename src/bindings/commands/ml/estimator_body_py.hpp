// The pieces every estimator family's Python bodies are made of: X read as a
// view, the refusal-to-ValueError wrapper, learned-state access, the shared
// predict and score bodies, and the small list and array writers.
#pragma once
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/fit_guard.hpp"
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linear/fit_wrappers.hpp"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace zq::ml {

// What a class does with values of X that are not finite.
enum class MissingValues {
  Refused,     // NaN and the infinities are refused: the class has no rule for them
  NanMissing,  // NaN stands for a missing value; the infinities are refused
  Kept,        // the class's own rule covers NaN and the infinities
};

// The rule of a learned state: its `missing` member, Refused without one.
template <class State>
constexpr MissingValues missing_values_of() {
  if constexpr (requires { State::missing; })
    return State::missing;
  else
    return MissingValues::Refused;
}

// X as a read-only view: a C-contiguous, aligned, native float64 array is
// used in place; an aligned, native 2-D float32 array is widened on the pool
// (the same values the extractor gives); anything else, array-likes
// included, is read by the shared extractor. Values the class cannot use are
// refused with ValueError ("X contains NaN at row 3, column 1: ...").
class XInput {
 public:
  // With `check_now` false the caller tests the values itself (see
  // linear_predict_with) and calls refuse_unusable when that test fails.
  explicit XInput(PyObject* x, MissingValues missing = MissingValues::Refused, bool check_now = true);
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  const linalg::MatrixView& view() const { return view_; }
  // Raises ValueError naming the first value the rule refuses, if any.
  void refuse_unusable(MissingValues missing) const;
  // Whether X holds no value the rule refuses (one pass over X).
  bool usable(MissingValues missing) const;

 private:
  py::Ref keep_;  // the array made from an array-like
  Matrix owned_;
  linalg::MatrixView view_;
};

// ---- Tests of X that share the pass of the work reading it
//
// A learned state may spare the separate pass over X:
//   static bool fit_proves(const Model&)
//     true after a fit only when X held no value the class refuses: the fit
//     added every value of X into a part of the model that one NaN or
//     infinity leaves non-finite. False proves nothing (X is then scanned).

template <class State>
constexpr bool fit_proves_x = requires(const decltype(State::model)& m) {
  { State::fit_proves(m) } -> std::convertible_to<bool>;
};

inline bool all_finite(std::span<const double> values) { return linalg::first_non_finite(values) == values.size(); }

inline linalg::NonFinite refused_kind(MissingValues missing) {
  return missing == MissingValues::NanMissing ? linalg::NonFinite::Infinity : linalg::NonFinite::Any;
}

// fit() on an X not yet tested, then X accepted on the model's word
// (State::fit_proves) or after one scan. Refusing X puts the model back as
// it was before the fit; so does a refusal of the fit itself when X held a
// value the class refuses, which is then the error named.
template <class State, class Model, class Fit>
void fit_proving(const XInput& x, Model& model, Fit&& fit) {
  constexpr MissingValues missing = missing_values_of<State>();
  Model before = model;
  const auto refuse = [&] {
    model = std::move(before);
    x.refuse_unusable(missing);
  };
  try {
    fit();
  } catch (const InputError&) {
    if (!x.usable(missing)) refuse();
    throw;
  }
  if (!State::fit_proves(model) && !x.usable(missing)) refuse();
}

// Values of X per block of rows in checked_into: 256 KB, which stays in
// cache between the test of the block and the core's read of it.
inline constexpr std::size_t kCheckedBlockValues = std::size_t{1} << 15;

// into(view, out rows) over all of X, where into writes each output row of
// `out_cols` values from its input row alone and may run on several views
// at once. Short inputs are tested whole, then given to into whole; longer
// ones go to the pool in blocks of rows, each tested just before into reads
// it, so the test adds no second read of X from memory. A value the rule
// refuses raises ValueError naming the first one.
template <class Into>
void checked_into(const XInput& x, MissingValues missing, std::span<double> out, std::size_t out_cols, Into&& into) {
  const linalg::MatrixView& v = x.view();
  if (missing == MissingValues::Kept) return into(v, out);
  const std::size_t per = std::max<std::size_t>(1, kCheckedBlockValues / std::max<std::size_t>(1, v.n_cols));
  if (v.n_rows <= 2 * per) {
    x.refuse_unusable(missing);
    return into(v, out);
  }
  const linalg::NonFinite kind = refused_kind(missing);
  std::vector<char> clean(linalg::block_count(v.n_rows, per), 0);
  linalg::for_blocks(v.n_rows, per, [&](std::size_t b, std::size_t begin, std::size_t end) {
    const linalg::MatrixView block{v.row(begin), end - begin, v.n_cols};
    if (!linalg::block_is_finite(block.values, block.size(), kind)) return;
    clean[b] = 1;
    into(block, out.subspan(begin * out_cols, (end - begin) * out_cols));
  });
  if (std::find(clean.begin(), clean.end(), 0) != clean.end()) x.refuse_unusable(missing);
}

// Runs a body, turning refusals of the numeric core into ValueError.
template <class F>
PyObject* body(F&& f) {
  try {
    return f();
  } catch (const InputError& e) {
    py::raise_value_error(e.what());
  }
}

PyObject* float_list(const std::vector<double>& v);
PyObject* int_list(const std::vector<std::int32_t>& v);
// Rows as a list of lists of floats.
PyObject* float_rows(const std::vector<std::vector<double>>& rows);
inline PyObject* float_array(std::vector<double> v) { return ml_vector_to_numpy(std::move(v)); }
inline PyObject* label_array(std::vector<std::int32_t> v) { return ml_labels_to_numpy(std::move(v)); }
// decision_function values (row by row): one per row for two classes or
// fewer, else a (rows, classes) array with one column per class.
inline PyObject* decision_array(std::vector<double> v, std::size_t rows, std::size_t classes) {
  if (classes <= 2) return float_array(std::move(v));
  return ml_matrix_to_numpy(std::move(v), rows, classes);
}

// The learned model of an instance, made on first use. A State with a
// static configure(model, params) has the constructor parameters copied into
// its new model.
template <class State>
auto& model_of(PyObject* self) {
  ShapedRecord& rec = shaped(self);
  if constexpr (requires(decltype(State::model)& m, const Params& p) { State::configure(m, p); }) {
    const bool fresh = dynamic_cast<State*>(rec.learned.get()) == nullptr;
    State& state = rec.learned_as<State>();
    if (fresh) State::configure(state.model, rec.params);
    return state.model;
  } else {
    return rec.learned_as<State>().model;
  }
}

// The column count of the last fit, for states whose predictions refuse any
// other width.
struct FittedWidth : LearnedState {
  std::optional<std::size_t> n_features;
};

// X read for a prediction. A State that keeps its fitted width refuses any
// other (an X without rows has no width to compare).
template <class State>
struct PredictInput {
  PredictInput(PyObject* self, PyObject* x_arg, bool check_now = true)
      : x(x_arg, missing_values_of<State>(), check_now) {
    if constexpr (std::is_base_of_v<FittedWidth, State>) {
      const State& state = shaped(self).learned_as<State>();
      if (state.n_features && x.view().n_rows > 0) require_feature_count(*state.n_features, x.view().n_cols);
    }
  }
  const linalg::MatrixView& view() const { return x.view(); }
  XInput x;
};

// Read-only attribute from the learned model (shared use of the instance).
template <class State, PyObject* (*Get)(const decltype(State::model)&)>
PyObject* learned_getter(PyObject* self) {
  auto& model = model_of<State>(self);
  py::ReadBorrow hold(self);
  return Get(model);
}

// The `classes_` attribute of a classifier's model (a new list of ints).
template <class State>
PyObject* classes_getter(PyObject* self) {
  auto& model = model_of<State>(self);
  py::ReadBorrow hold(self);
  return class_labels_list(shaped(self), model.classes);
}

// A prediction core taking a linalg::ScoreWatch (predict(model, X view,
// watch)) notes every score it computes. Each such score adds up all the
// values of its row (the fitted width is enforced first), so finite scores
// stand in for the scan of X, which runs only when some score was not
// finite: to refuse X, or to clear it when the model made the score so.
template <class Predict, class Model>
constexpr bool watches_scores = std::is_invocable_v<Predict&, Model&, const linalg::MatrixView&, linalg::ScoreWatch*>;

// predict(model, X view[, watch]) for an X read unchecked when the core
// watches its scores, checked when read otherwise.
template <class State, class Model, class Predict>
auto checked_predict(const PredictInput<State>& x, Model& model, Predict&& predict) {
  if constexpr (watches_scores<Predict, Model>) {
    linalg::ScoreWatch watch;
    auto out = predict(model, x.view(), &watch);
    if (!watch.all_finite()) x.x.refuse_unusable(missing_values_of<State>());
    return out;
  } else {
    return predict(model, x.view());
  }
}

// A prediction method: `x` read under a shared use of the instance; the
// answer (a new reference) is dropped when X is refused after it was made.
template <class State, class Predict>
PyObject* predict_with(py::Call& call, Predict&& predict) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    py::ReadBorrow hold(call.self());
    if constexpr (watches_scores<Predict, std::remove_reference_t<decltype(model)>>) {
      PredictInput<State> x(call.self(), call.arg("x"), false);
      const auto held = [&](auto& m, const auto& v, linalg::ScoreWatch* w) { return py::Ref::steal(predict(m, v, w)); };
      return checked_predict(x, model, held).release();
    } else {
      PredictInput<State> x(call.self(), call.arg("x"));
      return predict(model, x.view());
    }
  });
}

// Regressor score: R^2 over the leading pairs, y read first.
template <class State, class Predict>
PyObject* regressor_score(py::Call& call, Predict&& predict) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    py::ReadBorrow hold(call.self());
    std::vector<double> y = model_targets(call.arg("y"));
    PredictInput<State> x(call.self(), call.arg("x"));
    require_consistent_samples(x.view().n_rows, y.size());
    return py::new_float(linear::r2_score_leading(predict(model, x.view()), y));
  });
}

// The predictions of a linear model: for each row, the intercept plus the
// sum over every feature of value times weight. A value of X that is NaN or
// infinite makes its row's sum NaN or infinite whatever the weights, so the
// n predictions are tested in place of the n x d values of X, which are
// scanned only when a prediction is not finite (to refuse X, or to return
// the predictions of weights that are not finite themselves).
template <class Model>
bool predictions_prove_finite(const Model& model, const linalg::MatrixView& x, const std::vector<double>& out) {
  if (model.coef.size() != x.n_cols && x.n_rows != 0) return false;  // a width the sums do not cover
  return linalg::first_non_finite(out) == out.size();
}

template <class State, class Predict>
std::vector<double> linear_predictions(py::Call& call, Predict&& predict) {
  auto& model = model_of<State>(call.self());
  PredictInput<State> x(call.self(), call.arg("x"), false);
  std::vector<double> out = predict(model, x.view());
  if (!predictions_prove_finite(model, x.view(), out)) {
    x.x.refuse_unusable(missing_values_of<State>());
    require_finite_result(out, "the predictions are");
  }
  return out;
}

// predict of a linear regressor.
template <class State, class Predict>
PyObject* linear_predict_with(py::Call& call, Predict&& predict) {
  return body([&] {
    py::ReadBorrow hold(call.self());
    return float_array(linear_predictions<State>(call, predict));
  });
}

// score of a linear regressor: R^2 over the leading pairs, y read first.
template <class State, class Predict>
PyObject* linear_regressor_score(py::Call& call, Predict&& predict) {
  return body([&] {
    py::ReadBorrow hold(call.self());
    std::vector<double> y = model_targets(call.arg("y"));
    const std::vector<double> p = linear_predictions<State>(call, predict);
    require_consistent_samples(p.size(), y.size());
    return py::new_float(linear::r2_score_leading(p, y));
  });
}

// Classifier score: accuracy against the labels given, read in the given order.
template <class State, class Predict>
PyObject* classifier_score(py::Call& call, bool x_first, Predict&& predict) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    py::ReadBorrow hold(call.self());
    constexpr bool check_now = !watches_scores<Predict, std::remove_reference_t<decltype(model)>>;
    std::vector<std::int64_t> y;
    std::optional<PredictInput<State>> x;
    if (x_first) {
      x.emplace(call.self(), call.arg("x"), check_now);
      y = model_labels64(call.arg("y"));
    } else {
      y = model_labels64(call.arg("y"));
      x.emplace(call.self(), call.arg("x"), check_now);
    }
    require_consistent_samples(x->view().n_rows, y.size());
    return py::new_float(class_accuracy(shaped(call.self()), checked_predict(*x, model, predict), y));
  });
}

// The fit of every shaped estimator: y (targets or labels) then X, the
// learner's own input checks (a refused fit opens no task record), then,
// inside the guard under "Py<Class>.fit" with the repr as the parameter
// text of the fingerprint, the parameters into the model and the learner.
// A state whose model proves X (fit_proves) has X tested after the learner.
template <class State, bool Labels, class Configure, class Fit, class Check>
PyObject* fit_body(py::Call& call, Configure&& configure, Fit&& fit, Check&& check) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    using Y = std::conditional_t<Labels, std::int32_t, double>;
    std::vector<Y> y;
    if constexpr (Labels)
      y = fit_class_labels(rec, call.arg("y"));
    else
      y = model_targets(call.arg("y"));
    XInput x(call.arg("x"), missing_values_of<State>(), !fit_proves_x<State>);
    auto& model = rec.learned_as<State>().model;
    const std::string span = std::string("Py") + rec.shape->name + ".fit";
    const std::span<const Y> ys(y);
    require_consistent_samples(x.view().n_rows, ys.size());
    check(x.view(), ys);
    const std::uint64_t fp = cache::fingerprint_if_recorded(
        [&] { return linear::fit_fingerprint(span, shape_repr(*rec.shape, rec.params), x.view(), ys); });
    const auto configured_fit = [&] {
      configure(model, rec.params);
      fit(model, x.view(), ys);
    };
    cache::run_guarded_fit(span, fp, [&](cache::FitGuard&) {
      if constexpr (fit_proves_x<State>)
        fit_proving<State>(x, model, configured_fit);
      else
        configured_fit();
    });
    return py::none();
  });
}

// Class probabilities as an (n_rows, n_classes) array; (0, 0) without classes.
inline PyObject* flat_proba_array(std::vector<double> flat, std::size_t n_rows, std::size_t n_classes) {
  if (n_classes == 0) n_rows = 0;
  return ml_matrix_to_numpy(std::move(flat), n_rows, n_classes);
}

}  // namespace zq::ml
