// The nearest-neighbour, tree and ensemble commands.
#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/neighbors/neighbor_params.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"
#include "ml/tree/tree_params.hpp"

namespace zq::charts {

namespace {

using ml_json::CommandKey;
using ml_json::CommandParams;
using ml_json::MlAnswer;
using ml_json::MlCommandInput;
namespace nb = ml::neighbors;
namespace tree = ml::tree;

// The neighbour commands name their count "k".
constexpr CommandKey kKnnKeys[] = {{"k", "n_neighbors"}, {"weights", "weights"}};
constexpr CommandKey kTreeRegressorKeys[] = {{"max_depth", "max_depth"},
                                             {"min_samples_split", "min_samples_split"},
                                             {"min_samples_leaf", "min_samples_leaf"},
                                             {"max_features", "max_features"}};
constexpr CommandKey kTreeClassifierKeys[] = {{"max_depth", "max_depth"},
                                              {"min_samples_split", "min_samples_split"},
                                              {"min_samples_leaf", "min_samples_leaf"},
                                              {"max_features", "max_features"},
                                              {"criterion", "criterion"}};
constexpr CommandKey kForestKeys[] = {{"max_depth", "max_depth"},
                                      {"min_samples_split", "min_samples_split"},
                                      {"min_samples_leaf", "min_samples_leaf"},
                                      {"n_estimators", "n_estimators"},
                                      {"max_features", "max_features"}};
constexpr CommandKey kBoostKeys[] = {{"max_depth", "max_depth"},
                                     {"min_samples_split", "min_samples_split"},
                                     {"min_samples_leaf", "min_samples_leaf"},
                                     {"n_estimators", "n_estimators"},
                                     {"learning_rate", "learning_rate"}};

const CommandParams kKnnRegressor{&nb::kNeighborsRegressorShape, kKnnKeys};
const CommandParams kKnnClassifier{&nb::kNeighborsClassifierShape, kKnnKeys};
// The tree and forest commands grow deeper trees than the classes by default.
const CommandParams kTreeRegressor{&tree::kTreeRegressorShape, kTreeRegressorKeys, "(max_depth=32)"};
const CommandParams kTreeClassifier{&tree::kTreeClassifierShape, kTreeClassifierKeys, "(max_depth=32)"};
const CommandParams kForestRegressor{&tree::kForestRegressorShape, kForestKeys, "(max_depth=32)"};
const CommandParams kForestClassifier{&tree::kForestClassifierShape, kForestKeys, "(max_depth=32)"};
const CommandParams kBoostingRegressor{&tree::kBoostingRegressorShape, kBoostKeys};
const CommandParams kBoostingClassifier{&tree::kBoostingClassifierShape, kBoostKeys};

// One command: the model set up from the judged parameters, fitted on the
// training rows, predicting the test rows; `finish` copies what the answer
// shows of the model.
template <class Model, bool Labels, class Fit, class Predict, class Finish>
std::string answer(std::string_view input, const CommandParams& command, Fit&& fit, Predict&& predict,
                   Finish&& finish) {
  const MlCommandInput in(input, command.key_names());
  Model m;
  MlAnswer a;
  const auto fitted = [&](const auto& x) {
    if constexpr (Labels)
      fit(m, x, in.y_labels);
    else
      fit(m, x, in.y_values);
  };
  const auto predicted = [&](const auto& x) { return predict(m, x); };
  if constexpr (Labels)
    ml_json::fit_and_predict(in, command, m, a.label_predictions, fitted, predicted);
  else
    ml_json::fit_and_predict(in, command, m, a.predictions, fitted, predicted);
  finish(m, a);
  return a.text();
}

const auto kNothing = [](const auto&, MlAnswer&) {};
const auto kClasses = [](const auto& m, MlAnswer& a) { a.classes = m.classes; };
const auto kImportances = [](const auto& m, MlAnswer& a) { a.feature_importances = m.feature_importances; };
const auto kClassesAndImportances = [](const auto& m, MlAnswer& a) {
  a.classes = m.classes;
  a.feature_importances = m.feature_importances;
};

}  // namespace

std::string ml_knn_regressor_impl(std::string_view input) {
  return answer<nb::KnnRegressorModel, false>(
      input, kKnnRegressor, [](auto& m, auto x, auto y) { nb::knn_regressor_fit(m, x, y); },
      [](auto& m, auto x) { return nb::knn_regressor_predict(m, x); }, kNothing);
}

std::string ml_knn_classifier_impl(std::string_view input) {
  return answer<nb::KnnClassifierModel, true>(
      input, kKnnClassifier, [](auto& m, auto x, auto y) { nb::knn_classifier_fit(m, x, y); },
      [](auto& m, auto x) { return nb::knn_classifier_predict(m, x); }, kClasses);
}

std::string ml_decision_tree_regressor_impl(std::string_view input) {
  return answer<tree::RegressionTree, false>(
      input, kTreeRegressor, [](auto& m, auto x, auto y) { tree::decision_tree_regressor_fit(m, x, y); },
      [](auto& m, auto x) { return tree::decision_tree_regressor_predict(m, x); }, kImportances);
}

std::string ml_decision_tree_classifier_impl(std::string_view input) {
  return answer<tree::ClassificationTree, true>(
      input, kTreeClassifier, [](auto& m, auto x, auto y) { tree::decision_tree_classifier_fit(m, x, y); },
      [](auto& m, auto x) { return tree::decision_tree_classifier_predict(m, x); }, kClassesAndImportances);
}

std::string ml_random_forest_regressor_impl(std::string_view input) {
  return answer<tree::RandomForestRegressorModel, false>(
      input, kForestRegressor, [](auto& m, auto x, auto y) { tree::fit_forest_regressor(m, x, y); },
      [](auto& m, auto x) { return tree::predict_forest_regressor(m, x); }, kImportances);
}

std::string ml_random_forest_classifier_impl(std::string_view input) {
  return answer<tree::RandomForestClassifierModel, true>(
      input, kForestClassifier, [](auto& m, auto x, auto y) { tree::fit_forest_classifier(m, x, y); },
      [](auto& m, auto x) { return tree::predict_forest(m, x); }, kClassesAndImportances);
}

std::string ml_gradient_boosting_regressor_impl(std::string_view input) {
  return answer<tree::GradientBoostingRegressorModel, false>(
      input, kBoostingRegressor, [](auto& m, auto x, auto y) { tree::fit_gb_regressor(m, x, y); },
      [](auto& m, auto x) { return tree::gradient_boosting_regressor_predict(m, x); }, kNothing);
}

std::string ml_gradient_boosting_classifier_impl(std::string_view input) {
  return answer<tree::GradientBoostingClassifierModel, true>(
      input, kBoostingClassifier, [](auto& m, auto x, auto y) { tree::fit_gb_classifier(m, x, y); },
      [](auto& m, auto x) { return tree::gradient_boosting_classifier_predict_labels(m, x); }, kClasses);
}

}  // namespace zq::charts
