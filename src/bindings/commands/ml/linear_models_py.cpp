// Python bodies of the linear models and linear SVMs. Each fit takes the
// instance exclusively, reads its inputs in the class's order, copies the
// current parameters into its model and runs the tracked fit; InputError
// (inputs a model cannot use) reaches Python as ValueError.
#include "bindings/commands/ml/linear_models_py.hpp"

#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "ml/linear/fit_wrappers.hpp"
#include "ml/linear/linear_params.hpp"
#include "ml/svm/svm_params.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace zq::ml {

using py::Call;
using py::Ref;
namespace lin = zq::ml::linear;
namespace svm = zq::ml::svm;

namespace {

// An absent argument and an explicit None both mean no checkpoint. Zero is not treated as absent:
// an id of 0 reaches the fit as an optional that holds 0.
std::optional<std::uint64_t> checkpoint_arg(Call& call) {
  PyObject* o = call.arg("checkpoint_id");
  if (o == nullptr || o == Py_None) return std::nullopt;
  return call.convert("checkpoint_id", py::to_u64);
}

// --------------------------------------------------------- learned states

template <class Model>
struct Learned : FittedWidth {
  // The fitted parameters. The column count they were fitted on sits beside them in the base as
  // n_features, and the fits below write it only once the solver has returned.
  Model model;
};
// With an intercept, least squares and ridge subtract the column means of X
// from the target mean through the weights: the intercept of a fit is
// finite only when every value of X was (see fit_proving).
struct OlsState : Learned<lin::OlsModel> {
  // A NaN in one cell makes its column mean NaN, and NaN times a weight stays NaN even when that
  // weight is 0, so it surfaces in the intercept. An infinite mean times a zero weight is NaN as
  // well. Without an intercept nothing is proved, hence the false.
  static bool fit_proves(const lin::OlsModel& m) { return m.fit_intercept && std::isfinite(m.intercept); }
};
struct RidgeState : Learned<lin::RidgeModel> {
  static bool fit_proves(const lin::RidgeModel& m) { return m.fit_intercept && std::isfinite(m.intercept); }
};
struct RidgeClassifierState : Learned<lin::RidgeClassifierModel> {
  static bool fit_proves(const lin::RidgeClassifierModel& m) {
    // There is a list of intercepts here, and each must be finite. The empty list is ruled out on
    // its own, since a test over no values would say nothing about X.
    return m.ridge.fit_intercept && !m.intercepts.empty() && all_finite(m.intercepts);
  }
};
using ElasticNetState = Learned<lin::ElasticNetModel>;
using LogisticState = Learned<lin::LogisticModel>;
using SgdRegressorState = Learned<lin::SgdRegressorModel>;
using SgdClassifierState = Learned<lin::SgdClassifierModel>;
using LinearSvcState = Learned<svm::LinearSvcModel>;
using LinearSvrState = Learned<svm::LinearSvrModel>;

// A least-squares fit: X tested on the intercept's word when there is one
// (see OlsState), before the fit otherwise. Gives X's column count.
template <class State, class Model, class Fit>
std::size_t intercept_proved_fit(PyObject* x_arg, std::size_t n_y, Model& model, bool fit_intercept, Fit&& fit) {
  // The last argument asks for the test of X up front exactly when no intercept will be there to
  // prove it afterwards. x stays alive to the end of the function because the fit reads through
  // its view.
  const XInput x(x_arg, MissingValues::Refused, !fit_intercept);
  // Compared before the solver runs, so that it does not walk X and y with different row counts.
  require_consistent_samples(x.view().n_rows, n_y);
  // State is named explicitly because it supplies the fit_proves test, while model is passed along
  // so that the test can look at the intercept just fitted.
  if (fit_intercept)
    fit_proving<State>(x, model, [&] { fit(x.view()); });
  else
    fit(x.view());
  return x.view().n_cols;
}

// The weights of a linear regressor, refused when a finite X made them
// overflow.
template <class Model>
void require_finite_weights(const Model& m) {
  // The finiteness check takes a run of values, so the single intercept is wrapped in an array of
  // one. The coefficients are checked first, and when both have overflowed the error speaks of
  // them.
  const double intercept[1] = {m.intercept};
  require_finite_result(m.coef, "the fitted coefficients are");
  require_finite_result(intercept, "the fitted intercept is");
}

// The learned attributes that most of the models store the same way.
template <class Model>
PyObject* coef_list(const Model& m) { return float_list(m.coef); }
template <class Model>
PyObject* intercept_float(const Model& m) { return py::new_float(m.intercept); }
template <class Model>
PyObject* iterations(const Model& m) { return py::new_uint(m.n_iter); }
// classes_getter starts from the Python object rather than from the model, so this one goes into
// the getter tables directly, without the learned_getter wrapper the other rows use.
template <class State>
PyObject* class_list(PyObject* self) { return classes_getter<State>(self); }


// ------------------------------------------------------- LinearRegression

PyObject* ols_features(const lin::OlsModel& m) { return py::new_uint(m.coef.size()); }
// The state type named in each row must be the one the class's fit asks of learned_as, here
// OlsState. n_features_in_ is counted from the weights rather than read from state.n_features,
// which works because least squares keeps one weight per column.
constexpr py::GetterRow kOlsGetters[] = {{"coef_", learned_getter<OlsState, coef_list<lin::OlsModel>>},
                                         {"intercept_", learned_getter<OlsState, intercept_float<lin::OlsModel>>},
                                         {"n_features_in_", learned_getter<OlsState, ols_features>}};
py::ClassMembers ols_members{"LinearRegression", nullptr, kOlsGetters};
ZQ_REGISTER_CLASS_MEMBERS(ols_members);

// ------------------------------------------------------------------ Ridge

constexpr py::GetterRow kRidgeGetters[] = {{"coef_", learned_getter<RidgeState, coef_list<lin::RidgeModel>>},
                                           {"intercept_", learned_getter<RidgeState, intercept_float<lin::RidgeModel>>}};
py::ClassMembers ridge_members{"Ridge", nullptr, kRidgeGetters};
ZQ_REGISTER_CLASS_MEMBERS(ridge_members);

// -------------------------------------------------------- RidgeClassifier

PyObject* rc_coef(const lin::RidgeClassifierModel& m) {
  // The number of weight rows decides the shape. Three rows over 4 features give a (3, 4) array, a
  // single row gives a flat (4,) array, and no rows give an empty one.
  if (m.coefs.size() > 1) return rows_to_ndarray2(m.coefs);
  return float_array(m.coefs.empty() ? std::vector<double>{} : m.coefs[0]);
}
PyObject* rc_intercept(const lin::RidgeClassifierModel& m) {
  // Follows rc_coef: several intercepts become an array, one becomes a plain float, and none reads
  // as 0.0.
  if (m.intercepts.size() > 1) return float_array(m.intercepts);
  return py::new_float(m.intercepts.empty() ? 0.0 : m.intercepts[0]);
}
constexpr py::GetterRow kRidgeClassifierGetters[] = {
    {"coef_", learned_getter<RidgeClassifierState, rc_coef>},
    {"intercept_", learned_getter<RidgeClassifierState, rc_intercept>},
    {"classes_", class_list<RidgeClassifierState>}};
py::ClassMembers ridge_classifier_members{"RidgeClassifier", nullptr, kRidgeClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(ridge_classifier_members);

// ------------------------------------------------------ ElasticNet, Lasso

constexpr py::GetterRow kElasticNetGetters[] = {{"coef_", learned_getter<ElasticNetState, coef_list<lin::ElasticNetModel>>},
                                                {"intercept_", learned_getter<ElasticNetState, intercept_float<lin::ElasticNetModel>>},
                                                {"n_iter_", learned_getter<ElasticNetState, iterations<lin::ElasticNetModel>>}};
py::ClassMembers elastic_net_members{"ElasticNet", nullptr, kElasticNetGetters};
ZQ_REGISTER_CLASS_MEMBERS(elastic_net_members);
// Lasso shares ElasticNet's getter table because elastic_fit stores an ElasticNetState for both
// classes.
py::ClassMembers lasso_members{"Lasso", nullptr, kElasticNetGetters};
ZQ_REGISTER_CLASS_MEMBERS(lasso_members);

// ----------------------------------------------------- LogisticRegression

PyObject* lr_coef(const lin::LogisticModel& m) {
  // A model with per-class weights gives one row per class; otherwise the flat weight vector is
  // returned as a 1-D array.
  if (!m.class_coefs.empty()) return rows_to_ndarray2(m.class_coefs);
  return float_array(m.coef);
}
PyObject* lr_intercept(const lin::LogisticModel& m) {
  // This tests class_intercepts, while lr_coef tests class_coefs. The fit has to fill both or
  // neither, or coef_ and intercept_ would disagree about the shape.
  if (!m.class_intercepts.empty()) return float_array(m.class_intercepts);
  return py::new_float(m.intercept);
}
constexpr py::GetterRow kLogisticGetters[] = {{"classes_", class_list<LogisticState>},
                                              {"coef_", learned_getter<LogisticState, lr_coef>},
                                              {"intercept_", learned_getter<LogisticState, lr_intercept>},
                                              {"n_iter_", learned_getter<LogisticState, iterations<lin::LogisticModel>>}};
py::ClassMembers logistic_members{"LogisticRegression", nullptr, kLogisticGetters};
ZQ_REGISTER_CLASS_MEMBERS(logistic_members);

// ---------------------------------------------------------- SGDRegressor

constexpr py::GetterRow kSgdRegressorGetters[] = {{"coef_", learned_getter<SgdRegressorState, coef_list<lin::SgdRegressorModel>>},
                                                  {"intercept_", learned_getter<SgdRegressorState, intercept_float<lin::SgdRegressorModel>>},
                                                  {"n_iter_", learned_getter<SgdRegressorState, iterations<lin::SgdRegressorModel>>}};
py::ClassMembers sgd_regressor_members{"SGDRegressor", nullptr, kSgdRegressorGetters};
ZQ_REGISTER_CLASS_MEMBERS(sgd_regressor_members);

// --------------------------------------------------------- SGDClassifier

// Two classes or fewer: one weight list and one intercept; more: one row of
// weights and one intercept per class (one against the rest).
PyObject* sgd_coef(const lin::SgdClassifierModel& m) {
  return m.class_coefs.empty() ? float_list(m.coef) : float_rows(m.class_coefs);
}
PyObject* sgd_intercept(const lin::SgdClassifierModel& m) {
  // The choice hangs on class_coefs, the same test as in sgd_coef, so the two attributes switch
  // form together.
  return m.class_coefs.empty() ? py::new_float(m.intercept) : float_list(m.class_intercepts);
}
constexpr py::GetterRow kSgdClassifierGetters[] = {
    {"coef_", learned_getter<SgdClassifierState, sgd_coef>},
    {"intercept_", learned_getter<SgdClassifierState, sgd_intercept>},
    {"classes_", class_list<SgdClassifierState>},
    {"n_iter_", learned_getter<SgdClassifierState, iterations<lin::SgdClassifierModel>>}};
py::ClassMembers sgd_classifier_members{"SGDClassifier", nullptr, kSgdClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(sgd_classifier_members);

// -------------------------------------------------------------- LinearSVC

PyObject* svc_coef(const svm::LinearSvcModel& m) { return float_rows(m.coef); }
// LinearSVC has one form for every number of classes: weights as rows and intercepts as a list,
// with no scalar case for two classes.
PyObject* svc_intercept(const svm::LinearSvcModel& m) { return float_list(m.intercepts); }
constexpr py::GetterRow kLinearSvcGetters[] = {{"coef_", learned_getter<LinearSvcState, svc_coef>},
                                               {"intercept_", learned_getter<LinearSvcState, svc_intercept>},
                                               {"classes_", class_list<LinearSvcState>}};
py::ClassMembers linear_svc_members{"LinearSVC", nullptr, kLinearSvcGetters};
ZQ_REGISTER_CLASS_MEMBERS(linear_svc_members);

// -------------------------------------------------------------- LinearSVR

constexpr py::GetterRow kLinearSvrGetters[] = {{"coef_", learned_getter<LinearSvrState, coef_list<svm::LinearSvrModel>>},
                                               {"intercept_", learned_getter<LinearSvrState, intercept_float<svm::LinearSvrModel>>}};
py::ClassMembers linear_svr_members{"LinearSVR", nullptr, kLinearSvrGetters};
ZQ_REGISTER_CLASS_MEMBERS(linear_svr_members);

}  // namespace

// Copies the rows end to end into one row-major buffer, which the NumPy array then takes over.
// Rows {1, 2} and {3, 4} become 1, 2, 3, 4 with shape (2, 2). The width is taken from the first
// row.
PyObject* rows_to_ndarray2(const std::vector<std::vector<double>>& rows) {
  const std::size_t n = rows.size(), p = rows.empty() ? 0 : rows[0].size();
  // With no values there is no buffer to hand over, so NumPy makes the array from its shape alone.
  // No rows give (0, 0), since the width is then unknown, and three empty rows give (3, 0).
  // require_numpy comes first because the PyArray calls go through NumPy's C API table, which must
  // be loaded.
  if (n == 0 || p == 0) {
    py::require_numpy();
    npy_intp dims[2] = {static_cast<npy_intp>(n), static_cast<npy_intp>(p)};
    return py::check(PyArray_ZEROS(2, dims, NPY_FLOAT64, 0));
  }
  std::vector<double> flat;
  flat.reserve(n * p);
  for (const auto& r : rows) {
    // A row of another length would shift each value after it into the wrong column, and the
    // buffer would no longer hold the n * p values its shape promises.
    if (r.size() != p) throw py::InternalError("rows of different lengths");
    flat.insert(flat.end(), r.begin(), r.end());
  }
  return ml_matrix_to_numpy(std::move(flat), n, p);
}

// ------------------------------------------------------- LinearRegression

PyObject* linear_regression_fit(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    // Taken before the inputs are read, because reading them can run Python code, such as an
    // __array__ method, that might reach this same instance. It is held until the fit is over.
    py::WriteBorrow hold(call.self());
    // Declared after the borrow and therefore destroyed before it, so whatever the scope does at
    // its end still happens while the instance is held exclusively.
    RefitScope refit(rec);
    // y is read before X, so when both are bad the error is about y. It also throws before the
    // learned state is asked for.
    std::vector<double> y = model_targets(call.arg("y"));
    auto& state = rec.learned_as<OlsState>();
    auto& model = state.model;
    // Parameters are copied on each fit, so a change made since the last one takes effect. This
    // has to precede the next statement, which reads model.fit_intercept.
    lin::configure(model, rec.params);
    // X is read, matched against y.size() and fitted inside this call. n_features is assigned only
    // when it returns, so a fit that throws does not record a new width.
    state.n_features = intercept_proved_fit<OlsState>(
        call.arg("x"), y.size(), model, model.fit_intercept, [&](const linalg::MatrixView& v) { lin::tracked_ols_fit(model, v, y); });
    // A finite X is not enough for finite weights: the square of 1e200 is already beyond the
    // largest double, about 1.8e308. Such a fit ends in an error instead of returning normally.
    require_finite_weights(model);
    return py::none();
  });
}

PyObject* linear_regression_predict(Call& call) {
  // Prediction and scoring go through the same ols_predict, so a score describes exactly what
  // predict returns.
  return linear_predict_with<OlsState>(call, [](auto& m, auto& v) { return lin::ols_predict(m, v); });
}

PyObject* linear_regression_score(Call& call) {
  return linear_regressor_score<OlsState>(call, [](auto& m, auto& v) { return lin::ols_predict(m, v); });
}


// ------------------------------------------------------------------ Ridge

PyObject* ridge_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    // The same order of steps as in linear_regression_fit: borrow, scope, y, state, parameters,
    // then X and the solver.
    RefitScope refit(rec);
    std::vector<double> y = model_targets(call.arg("y"));
    auto& state = rec.learned_as<RidgeState>();
    auto& model = state.model;
    lin::configure(model, rec.params);
    // RidgeState brings its own fit_proves, so an intercept lets the fit vouch for X here too.
    // With fit_intercept off, X is tested before the solver starts.
    state.n_features = intercept_proved_fit<RidgeState>(
        call.arg("x"), y.size(), model, model.fit_intercept, [&](const linalg::MatrixView& v) { lin::tracked_ridge_fit(model, v, y); });
    require_finite_weights(model);
    return py::none();
  });
}

PyObject* ridge_predict_body(Call& call) {
  return linear_predict_with<RidgeState>(call, [](auto& m, auto& v) { return lin::ridge_predict(m, v); });
}

PyObject* ridge_score_body(Call& call) {
  return linear_regressor_score<RidgeState>(call, [](auto& m, auto& v) { return lin::ridge_predict(m, v); });
}


// -------------------------------------------------------- RidgeClassifier

PyObject* ridge_classifier_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    // fit_class_labels is given the instance's record as well as y, so it belongs under the write
    // borrow. The solver receives 32-bit labels.
    std::vector<std::int32_t> y = fit_class_labels(rec, call.arg("y"));
    auto& state = rec.learned_as<RidgeClassifierState>();
    auto& model = state.model;
    lin::configure(model, rec.params);
    // The literal true means X is not tested up front. The proof is left to
    // RidgeClassifierState::fit_proves, which needs m.ridge.fit_intercept to be set and at least
    // one intercept to look at.
    state.n_features = intercept_proved_fit<RidgeClassifierState>(
        call.arg("x"), y.size(), model, true, [&](const linalg::MatrixView& v) { lin::tracked_ridge_classifier_fit(model, v, y); });
    return py::none();
  });
}

PyObject* ridge_classifier_predict_body(Call& call) {
  // Label predictors take a ScoreWatch and pass it on to the core. The callables for probabilities
  // and decision values further down take only the model and the view.
  return predict_with<RidgeClassifierState>(
      call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(lin::ridge_classifier_predict(m, v, w)); });
}

PyObject* ridge_classifier_score_body(Call& call) {
  // The flag follows the order in which the class's fit reads its inputs: false here and for
  // LinearSVC, which read y first, true for LogisticRegression and SGDClassifier, which read X
  // first. Keep it in step when a fit's order changes.
  return classifier_score<RidgeClassifierState>(
      call, false, [](auto& m, auto& v, linalg::ScoreWatch* w) { return lin::ridge_classifier_predict(m, v, w); });
}


// ------------------------------------------------------ ElasticNet, Lasso

namespace {

// One body for both classes. The lasso flag picks the solver and nothing else: inputs, parameters,
// learned state and final checks are shared.
PyObject* elastic_fit(Call& call, bool lasso) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    // Converted ahead of the arrays, so a bad id is refused before any time goes into reading y
    // and X.
    const auto checkpoint = checkpoint_arg(call);
    std::vector<double> y = model_targets(call.arg("y"));
    // ElasticNetState has no fit_proves, so X is read with XInput's defaults rather than through
    // intercept_proved_fit. x must outlive the solver, which works on its view.
    XInput x(call.arg("x"));
    // Row counts are compared before the state is asked for, so a mismatch ends the call before
    // the model is configured or fitted.
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<ElasticNetState>();
    auto& model = state.model;
    lin::configure(model, rec.params);
    if (lasso)
      lin::tracked_lasso_fit(model, x.view(), y, checkpoint);
    else
      lin::tracked_elastic_net_fit(model, x.view(), y, checkpoint);
    // Recorded after the solver has returned, so the width belongs to weights that were really
    // fitted.
    state.n_features = x.view().n_cols;
    require_finite_weights(model);
    return py::none();
  });
}



}  // namespace

PyObject* elastic_net_fit_body(Call& call) { return elastic_fit(call, false); }
PyObject* lasso_fit_body(Call& call) { return elastic_fit(call, true); }

PyObject* elastic_net_predict_body(Call& call) {
  return linear_predict_with<ElasticNetState>(call, [](auto& m, auto& v) { return lin::linear_predict(m, v); });
}

// Spells out its steps here instead of using linear_regressor_score as the other regressors do,
// and ends in r2_score_leading.
PyObject* elastic_net_score_body(Call& call) {
  return body([&] {
    // One read borrow covers both the reading of y and the prediction, so a refit cannot change
    // the model between the two.
    py::ReadBorrow hold(call.self());
    std::vector<double> y = model_targets(call.arg("y"));
    const auto predict = [](auto& m, auto& v) { return lin::linear_predict(m, v); };
    const std::vector<double> p = linear_predictions<ElasticNetState>(call, predict);
    // There is one prediction per row of X, so comparing p with y compares the row counts. It must
    // come before the score, which pairs the two lists.
    require_consistent_samples(p.size(), y.size());
    return py::new_float(lin::r2_score_leading(p, y));
  });
}


// ----------------------------------------------------- LogisticRegression

PyObject* logistic_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    const auto checkpoint = checkpoint_arg(call);
    // X is read before y here, the reverse of the regressors, so when both are bad the error is
    // about X. logistic_score_body passes true to match.
    XInput x(call.arg("x"));
    std::vector<std::int32_t> y = fit_class_labels(rec, call.arg("y"));
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<LogisticState>();
    auto& model = state.model;
    // Runs on each fit, before the solver, so the model works with the instance's present
    // parameters and not those of an earlier fit.
    lin::configure(model, rec.params);
    lin::tracked_logistic_fit(model, x.view(), y, checkpoint);
    state.n_features = x.view().n_cols;
    return py::none();
  });
}

PyObject* logistic_predict_body(Call& call) {
  return predict_with<LogisticState>(
      call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(lin::logistic_predict_labels(m, v, w)); });
}

PyObject* logistic_predict_proba_body(Call& call) {
  // Each sample's probabilities form one row of the array. An empty list of rows would come out as
  // (0, 0) and not (0, classes), because rows_to_ndarray2 takes the width from the first row.
  return predict_with<LogisticState>(call, [](auto& m, auto v) { return rows_to_ndarray2(lin::logistic_predict_proba(m, v)); });
}

PyObject* logistic_score_body(Call& call) {
  return classifier_score<LogisticState>(call, true,
                                         [](auto& m, auto& v, linalg::ScoreWatch* w) { return lin::logistic_predict_labels(m, v, w); });
}


// ---------------------------------------------------------- SGDRegressor

PyObject* sgd_regressor_construct(PyTypeObject* type, Call& call) {
  // The Ref owns the new object while the loss word is handled, so a throw from there frees it.
  // release at the end passes the reference to Python.
  Ref obj = Ref::steal(shaped_construct(type, call));
  auto& rec = shaped(obj.get());
  // The callback turns the text into a loss value and that value back into its name, so different
  // accepted spellings of one loss come out as a single word.
  spell_word(rec, "loss", [](const std::string& w) { return lin::sgd_regressor_loss_name(lin::sgd_regressor_loss_from_text(w)); });
  return obj.release();
}

PyObject* sgd_regressor_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    const auto checkpoint = checkpoint_arg(call);
    // As in the other regressors, y comes before X. Only the checkpoint id is read earlier.
    std::vector<double> y = model_targets(call.arg("y"));
    XInput x(call.arg("x"));
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<SgdRegressorState>();
    auto& model = state.model;
    lin::configure(model, rec.params);
    lin::tracked_sgd_regressor_fit(model, x.view(), y, checkpoint);
    state.n_features = x.view().n_cols;
    // Gradient steps that are too large can make the weights grow from one update to the next
    // until they overflow, even when X and y are moderate. The check turns that into an error.
    require_finite_weights(model);
    return py::none();
  });
}

PyObject* sgd_regressor_predict_body(Call& call) {
  // sgd_regressor_predict also serves the score below, so the two cannot drift apart.
  return linear_predict_with<SgdRegressorState>(call, [](auto& m, auto& v) { return lin::sgd_regressor_predict(m, v); });
}

PyObject* sgd_regressor_score_body(Call& call) {
  return linear_regressor_score<SgdRegressorState>(call,
                                            [](auto& m, auto& v) { return lin::sgd_regressor_predict(m, v); });
}


// --------------------------------------------------------- SGDClassifier

PyObject* sgd_classifier_construct(PyTypeObject* type, Call& call) {
  Ref obj = Ref::steal(shaped_construct(type, call));
  auto& rec = shaped(obj.get());
  // Uses the classifier's own parser and names, separate from the regressor's, since the two
  // classes accept their losses through different functions.
  spell_word(rec, "loss",
             [](const std::string& w) { return lin::sgd_classifier_loss_name(lin::sgd_classifier_loss_from_text(w)); });
  return obj.release();
}

PyObject* sgd_classifier_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    const auto checkpoint = checkpoint_arg(call);
    // X first and then the labels, as in LogisticRegression. Swapping them would change which
    // error a caller sees when both are bad.
    XInput x(call.arg("x"));
    std::vector<std::int32_t> y = fit_class_labels(rec, call.arg("y"));
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<SgdClassifierState>();
    auto& model = state.model;
    lin::configure(model, rec.params);
    lin::tracked_sgd_classifier_fit(model, x.view(), y, checkpoint);
    // x is still alive here, and its view gives the column count the weights were just fitted on.
    state.n_features = x.view().n_cols;
    return py::none();
  });
}

PyObject* sgd_classifier_predict_body(Call& call) {
  return predict_with<SgdClassifierState>(
      call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(lin::sgd_classifier_predict(m, v, w)); });
}

PyObject* sgd_classifier_decision_body(Call& call) {
  return predict_with<SgdClassifierState>(call, [](auto& m, auto v) {
    // The same test as in sgd_coef. Without per-class weights there is one score per row, so 10
    // rows give 10 values in one column; with per-class weights for 4 classes, 10 rows give 40
    // values in 4 columns. The count has to match what the decision function returns.
    const std::size_t columns = m.class_coefs.empty() ? 1 : m.classes.size();
    return decision_array(lin::sgd_classifier_decision_function(m, v), v.n_rows, columns);
  });
}

PyObject* sgd_classifier_score_body(Call& call) {
  return classifier_score<SgdClassifierState>(call, true,
                                              [](auto& m, auto& v, linalg::ScoreWatch* w) { return lin::sgd_classifier_predict(m, v, w); });
}


// -------------------------------------------------------------- LinearSVC

PyObject* linear_svc_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    // Labels come before X in this class, unlike in the other two classifiers that call XInput
    // directly. The false passed in linear_svc_score_body goes with this order.
    std::vector<std::int32_t> y = fit_class_labels(rec, call.arg("y"));
    XInput x(call.arg("x"));
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<LinearSvcState>();
    auto& model = state.model;
    svm::configure(model, rec.params);
    // The tracked fit comes from the linear namespace, while configure and the predictors of this
    // model come from svm.
    lin::tracked_linear_svc_fit(model, x.view(), y);
    state.n_features = x.view().n_cols;
    return py::none();
  });
}

PyObject* linear_svc_predict_body(Call& call) {
  return predict_with<LinearSvcState>(
      call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(svm::linear_svc_predict(m, v, w)); });
}

PyObject* linear_svc_decision_body(Call& call) {
  return predict_with<LinearSvcState>(call, [](auto& m, auto v) {
    // There is no single-column form here: 5 rows with 2 classes are shaped as 5 by 2, in line
    // with svc_coef, which gives weights as rows for any number of classes.
    return decision_array(svm::linear_svc_decision_function(m, v), v.n_rows, m.classes.size());
  });
}

PyObject* linear_svc_score_body(Call& call) {
  return classifier_score<LinearSvcState>(call, false,
                                          [](auto& m, auto& v, linalg::ScoreWatch* w) { return svm::linear_svc_predict(m, v, w); });
}


// -------------------------------------------------------------- LinearSVR

PyObject* linear_svr_fit_body(Call& call) {
  return body([&] {
    auto& rec = shaped(call.self());
    py::WriteBorrow hold(call.self());
    RefitScope refit(rec);
    std::vector<double> y = model_targets(call.arg("y"));
    XInput x(call.arg("x"));
    // Also keeps a mismatched call from reaching configure, so the model's parameters are not
    // overwritten for a fit that cannot run.
    require_consistent_samples(x.view().n_rows, y.size());
    auto& state = rec.learned_as<LinearSvrState>();
    auto& model = state.model;
    svm::configure(model, rec.params);
    lin::tracked_linear_svr_fit(model, x.view(), y);
    state.n_features = x.view().n_cols;
    // The same final test as for the other linear regressors: weights or an intercept that
    // overflowed raise an error rather than being left for predict to spread.
    require_finite_weights(model);
    return py::none();
  });
}

PyObject* linear_svr_predict_body(Call& call) {
  return linear_predict_with<LinearSvrState>(call, [](auto& m, auto& v) { return svm::linear_svr_predict(m, v); });
}

PyObject* linear_svr_score_body(Call& call) {
  // Scores with the same linear_svr_predict that the predict body uses.
  return linear_regressor_score<LinearSvrState>(call, [](auto& m, auto& v) { return svm::linear_svr_predict(m, v); });
}


}  // namespace zq::ml
