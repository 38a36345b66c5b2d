// Python bodies of the tree and ensemble classes. Each fit takes the instance
// exclusively, reads y before X, copies the current parameters into its model
// and runs the learner inside the fit guard; the learners' refusals reach
// Python as ValueError.
#include "bindings/commands/ml/tree_models_py.hpp"

#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/linear_models_py.hpp"
#include "ml/tree/adaboost.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"
#include "ml/tree/tree_params.hpp"

#include <string>

namespace zq::ml {

using py::Call;
using py::Ref;

namespace {

// The State types below tie a Python class to its C++ model. The fit, predict, score and getter
// templates take one as template argument and reach the instance's model through it, so a body
// must name the State of its own class. Unlike the transformers' states they have no configure
// function: the parameters arrive through the lambda each fit body passes.
struct TreeRegressorState : LearnedState {
  tree::RegressionTree model;
};
struct TreeClassifierState : LearnedState {
  tree::ClassificationTree model;
};
struct ForestRegressorState : LearnedState {
  tree::RandomForestRegressorModel model;
};
struct ForestClassifierState : LearnedState {
  tree::RandomForestClassifierModel model;
};
// No getter table in this file names this state, nor BoostingRegressorState: these two regressors
// publish no learned attributes here.
struct AdaBoostRegressorState : LearnedState {
  tree::AdaBoostRegressorModel model;
};
struct AdaBoostClassifierState : LearnedState {
  tree::AdaBoostClassifierModel model;
};
struct BoostingRegressorState : LearnedState {
  tree::GradientBoostingRegressorModel model;
};
struct BoostingClassifierState : LearnedState {
  tree::GradientBoostingClassifierModel model;
};

// A refused fit opens no task record: the inputs are checked before the guard.
template <class State, bool Labels, class Configure, class Fit>
PyObject* tree_fit_body(Call& call, Configure&& configure, Fit&& fit) {
  // Labels is true for the classifiers and false for the regressors. The check is a generic
  // lambda, so the same text serves both kinds of y; it is handed over as a separate argument so
  // that fit_body can run it ahead of the learner.
  return fit_body<State, Labels>(call, configure, fit,
                                 [](const auto& x, const auto& ys) { tree::require_fit_inputs(x, ys); });
}

// Gradient boosting reads learning_rate at prediction: the current parameter.
template <class State>
auto& boosting_model(Call& call) {
  auto& model = model_of<State>(call.self());
  // The model's own copy is overwritten with the instance's parameter, so the value the last fit
  // copied in does not decide the prediction.
  model.learning_rate = shaped(call.self()).params.real("learning_rate");
  return model;
}

// Takes one inner vector per row of X and looks only at the first to tell whether there are
// classes, which relies on all rows having the same width. Three rows of two probabilities pass
// through unchanged, while three empty rows are cleared to no rows at all. The argument is taken
// by value so that it can be cleared here.
PyObject* proba_rows(std::vector<std::vector<double>> rows) {
  if (!rows.empty() && rows[0].empty()) rows.clear();  // no classes: shape (0, 0)
  return rows_to_ndarray2(rows);
}

// ---- learned attributes ----

PyObject* importances(const auto& m) { return float_list(m.feature_importances); }

// These four wrappers give the importances template a plain function with a fixed model type,
// which can then be named as a template argument of learned_getter. A new model with importances
// needs one of its own.
PyObject* tree_reg_importances(const tree::RegressionTree& m) { return importances(m); }
PyObject* tree_cls_importances(const tree::ClassificationTree& m) { return importances(m); }
PyObject* forest_reg_importances(const tree::RandomForestRegressorModel& m) { return importances(m); }
PyObject* forest_cls_importances(const tree::RandomForestClassifierModel& m) { return importances(m); }

// Each row pairs the attribute name seen from Python with the function that reads it. The table
// and the members object below it are at namespace scope, so pointers to them stay valid as long
// as the module is loaded.
constexpr py::GetterRow kTreeRegressorGetters[] = {
    {"feature_importances_", learned_getter<TreeRegressorState, tree_reg_importances>}};
py::ClassMembers tree_regressor_members{"DecisionTreeRegressor", nullptr, kTreeRegressorGetters};
ZQ_REGISTER_CLASS_MEMBERS(tree_regressor_members);

// A classifier adds classes_ to the importances. Its getter needs only the State, with no wrapper
// function like the one the importances use.
constexpr py::GetterRow kTreeClassifierGetters[] = {
    {"feature_importances_", learned_getter<TreeClassifierState, tree_cls_importances>},
    {"classes_", classes_getter<TreeClassifierState>}};
py::ClassMembers tree_classifier_members{"DecisionTreeClassifier", nullptr, kTreeClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(tree_classifier_members);

constexpr py::GetterRow kForestRegressorGetters[] = {
    {"feature_importances_", learned_getter<ForestRegressorState, forest_reg_importances>}};
py::ClassMembers forest_regressor_members{"RandomForestRegressor", nullptr, kForestRegressorGetters};
ZQ_REGISTER_CLASS_MEMBERS(forest_regressor_members);

constexpr py::GetterRow kForestClassifierGetters[] = {
    {"feature_importances_", learned_getter<ForestClassifierState, forest_cls_importances>},
    {"classes_", classes_getter<ForestClassifierState>}};
py::ClassMembers forest_classifier_members{"RandomForestClassifier", nullptr, kForestClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(forest_classifier_members);

// Only classes_ is published for this ensemble and for gradient boosting below; neither has an
// importances wrapper above.
constexpr py::GetterRow kAdaBoostClassifierGetters[] = {
    {"classes_", classes_getter<AdaBoostClassifierState>}};
py::ClassMembers adaboost_classifier_members{"AdaBoostClassifier", nullptr, kAdaBoostClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(adaboost_classifier_members);

constexpr py::GetterRow kBoostingClassifierGetters[] = {
    {"classes_", classes_getter<BoostingClassifierState>}};
py::ClassMembers boosting_classifier_members{"GradientBoostingClassifier", nullptr, kBoostingClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(boosting_classifier_members);

}  // namespace


// The instance is first built by the shared constructor, then its criterion goes through
// spell_word with a function that returns the word as it is. The Ref owns the new object
// meanwhile, so an exception from spell_word frees it; release hands it to the caller only at the
// end.
PyObject* tree_classifier_construct(PyTypeObject* type, Call& call) {
  Ref obj = Ref::steal(shaped_construct(type, call));
  auto& rec = shaped(obj.get());
  spell_word(rec, "criterion", [](const std::string& w) { return w; });
  return obj.release();
}

// Works like tree_classifier_construct but for max_features, whose word is parsed to the library's
// value and turned back into text. Words that parse to the same value therefore come out with one
// spelling.
PyObject* forest_construct(PyTypeObject* type, Call& call) {
  Ref obj = Ref::steal(shaped_construct(type, call));
  auto& rec = shaped(obj.get());
  spell_word(rec, "max_features",
             [](const std::string& w) { return tree::max_features_word(tree::max_features_from_word(w)); });
  return obj.release();
}

// ---- DecisionTreeRegressor ----

PyObject* tree_regressor_fit_body(Call& call) {
  // The lambda is needed because tree::configure is overloaded by model type and an overloaded
  // name cannot be passed as a deduced argument; the call inside picks the overload from m. The
  // other fit bodies do the same.
  return tree_fit_body<TreeRegressorState, false>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                             tree::decision_tree_regressor_fit);
}
PyObject* tree_regressor_predict_body(Call& call) {
  // predict_with supplies the model and a view of X, and the lambda turns the core's result into a
  // NumPy array. Regressors use float_array here and classifiers label_array; the choice must
  // match what the core returns.
  return predict_with<TreeRegressorState>(
      call, [](auto& m, auto v) { return float_array(tree::decision_tree_regressor_predict(m, v)); });
}
PyObject* tree_regressor_score_body(Call& call) {
  // The scorer is given the predictor itself, and the lambda returns the core's plain C++ result
  // without making a NumPy array as predict does. Both use the same core, so the score rates the
  // values that predict answers.
  return regressor_score<TreeRegressorState>(call,
                                             [](auto& m, auto& v) { return tree::decision_tree_regressor_predict(m, v); });
}

// ---- DecisionTreeClassifier ----

PyObject* tree_classifier_fit_body(Call& call) {
  return tree_fit_body<TreeClassifierState, true>(
      call,
      [](auto& m, const Params& p) {
        tree::configure(m, p);
        // Set after configure, so it holds whatever configure writes to the model, and set again
        // at each fit. This is the only fit body here that changes the model beyond its
        // parameters.
        m.keep_distributions = true;
      },
      tree::decision_tree_classifier_fit);
}
PyObject* tree_classifier_predict_body(Call& call) {
  return predict_with<TreeClassifierState>(
      call, [](auto& m, auto v) { return label_array(tree::decision_tree_classifier_predict(m, v)); });
}
PyObject* tree_classifier_proba_body(Call& call) {
  // This core returns nested rows, so it goes through proba_rows, which also settles the shape
  // when there are no classes.
  return predict_with<TreeClassifierState>(
      call, [](auto& m, auto v) { return proba_rows(tree::decision_tree_classifier_predict_proba(m, v)); });
}
PyObject* tree_classifier_score_body(Call& call) {
  return classifier_score<TreeClassifierState>(
      call, false, [](auto& m, auto& v) { return tree::decision_tree_classifier_predict(m, v); });
}

// ---- RandomForestRegressor ----

PyObject* forest_regressor_fit_body(Call& call) {
  // The forest has its own model type and learner but shares the tree's path: the inputs are
  // checked, the parameters copied, then fit_forest_regressor runs.
  return tree_fit_body<ForestRegressorState, false>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                               tree::fit_forest_regressor);
}
PyObject* forest_regressor_predict_body(Call& call) {
  return predict_with<ForestRegressorState>(
      call, [](auto& m, auto v) { return float_array(tree::predict_forest_regressor(m, v)); });
}
PyObject* forest_regressor_score_body(Call& call) {
  return regressor_score<ForestRegressorState>(call,
                                               [](auto& m, auto& v) { return tree::predict_forest_regressor(m, v); });
}

// ---- RandomForestClassifier ----

PyObject* forest_classifier_fit_body(Call& call) {
  // The true flag makes y be read as labels. It has to agree with label_array in predict and with
  // classifier_score below.
  return tree_fit_body<ForestClassifierState, true>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                               tree::fit_forest_classifier);
}
PyObject* forest_classifier_predict_body(Call& call) {
  return predict_with<ForestClassifierState>(
      call, [](auto& m, auto v) { return label_array(tree::predict_forest(m, v)); });
}
PyObject* forest_classifier_proba_body(Call& call) {
  // Nested rows again, as for the single tree; the two boosted classifiers further down return a
  // flat buffer instead and need the other helper.
  return predict_with<ForestClassifierState>(
      call, [](auto& m, auto v) { return proba_rows(tree::random_forest_predict_proba(m, v)); });
}
PyObject* forest_classifier_score_body(Call& call) {
  return classifier_score<ForestClassifierState>(call, false,
                                                 [](auto& m, auto& v) { return tree::predict_forest(m, v); });
}

// ---- AdaBoostRegressor ----

PyObject* adaboost_regressor_fit_body(Call& call) {
  return tree_fit_body<AdaBoostRegressorState, false>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                                 tree::fit_adaboost_regressor);
}
PyObject* adaboost_regressor_predict_body(Call& call) {
  return predict_with<AdaBoostRegressorState>(
      call, [](auto& m, auto v) { return float_array(tree::predict_adaboost_regressor(m, v)); });
}
PyObject* adaboost_regressor_score_body(Call& call) {
  return regressor_score<AdaBoostRegressorState>(
      call, [](auto& m, auto& v) { return tree::predict_adaboost_regressor(m, v); });
}

// ---- AdaBoostClassifier ----

PyObject* adaboost_classifier_fit_body(Call& call) {
  return tree_fit_body<AdaBoostClassifierState, true>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                                 tree::fit_adaboost_classifier);
}
PyObject* adaboost_classifier_predict_body(Call& call) {
  return predict_with<AdaBoostClassifierState>(
      call, [](auto& m, auto v) { return label_array(tree::predict_adaboost_classifier(m, v)); });
}
PyObject* adaboost_classifier_proba_body(Call& call) {
  return predict_with<AdaBoostClassifierState>(call, [](auto& m, auto v) {
    // The core returns one flat buffer, so the shape has to be given: rows from the view of X,
    // columns from the learned classes. Four rows and three classes need 12 values. The width
    // comes from the model and not from the data, so it holds for an X of a single row too.
    return flat_proba_array(tree::adaboost_classifier_predict_proba(m, v), v.n_rows, m.classes.size());
  });
}
PyObject* adaboost_classifier_score_body(Call& call) {
  return classifier_score<AdaBoostClassifierState>(
      call, false, [](auto& m, auto& v) { return tree::predict_adaboost_classifier(m, v); });
}

// ---- GradientBoostingRegressor ----

PyObject* boosting_regressor_fit_body(Call& call) {
  return tree_fit_body<BoostingRegressorState, false>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                                 tree::fit_gb_regressor);
}
PyObject* boosting_regressor_predict_body(Call& call) {
  // Has to come before predict_with, since the core reads learning_rate from the model. The
  // returned reference is not needed, because predict_with finds the same model through the State.
  // The score and probability bodies of both boosting classes start the same way.
  boosting_model<BoostingRegressorState>(call);
  return predict_with<BoostingRegressorState>(
      call, [](auto& m, auto v) { return float_array(tree::gradient_boosting_regressor_predict(m, v)); });
}
PyObject* boosting_regressor_score_body(Call& call) {
  // Without this call score could use another learning_rate than predict and rate different
  // predictions.
  boosting_model<BoostingRegressorState>(call);
  return regressor_score<BoostingRegressorState>(
      call, [](auto& m, auto& v) { return tree::gradient_boosting_regressor_predict(m, v); });
}

// ---- GradientBoostingClassifier ----

PyObject* boosting_classifier_fit_body(Call& call) {
  return tree_fit_body<BoostingClassifierState, true>(call, [](auto& m, const Params& p) { tree::configure(m, p); },
                                                 tree::fit_gb_classifier);
}
PyObject* boosting_classifier_predict_body(Call& call) {
  boosting_model<BoostingClassifierState>(call);
  // The core named here returns labels, and score calls the same one, so both see the same answer
  // for a row; the probabilities come from gb_predict_proba.
  return predict_with<BoostingClassifierState>(
      call, [](auto& m, auto v) { return label_array(tree::gradient_boosting_classifier_predict_labels(m, v)); });
}
PyObject* boosting_classifier_proba_body(Call& call) {
  boosting_model<BoostingClassifierState>(call);
  return predict_with<BoostingClassifierState>(call, [](auto& m, auto v) {
    // Flat buffer as in AdaBoost, with the width again taken from the learned classes.
    return flat_proba_array(tree::gb_predict_proba(m, v), v.n_rows, m.classes.size());
  });
}
PyObject* boosting_classifier_score_body(Call& call) {
  boosting_model<BoostingClassifierState>(call);
  return classifier_score<BoostingClassifierState>(
      call, false, [](auto& m, auto& v) { return tree::gradient_boosting_classifier_predict_labels(m, v); });
}

}  // namespace zq::ml
