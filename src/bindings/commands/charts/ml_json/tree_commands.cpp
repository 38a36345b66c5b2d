// The nearest-neighbour, tree and ensemble commands.
#include <array>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"

namespace zq::charts {

namespace {

using ml_json::MlAnswer;
using ml_json::MlCommandInput;
namespace tree = ml::tree;

constexpr std::array<std::string_view, 2> kKnnKeys = {"k", "weights"};
constexpr std::array<std::string_view, 5> kTreeKeys = {"max_depth", "min_samples_split", "min_samples_leaf",
                                                       "max_features", "criterion"};
constexpr std::array<std::string_view, 5> kForestKeys = {"max_depth", "min_samples_split", "min_samples_leaf",
                                                         "n_estimators", "max_features"};
constexpr std::array<std::string_view, 5> kBoostKeys = {"max_depth", "min_samples_split", "min_samples_leaf",
                                                        "n_estimators", "learning_rate"};

void knn_settings(const MlCommandInput& in, ml::neighbors::KnnData& d) {
  d.n_neighbors = in.count("k", 5);
  d.distance_weights = in.word("weights") == std::optional<std::string_view>("distance");
}

template <class Model>
void tree_settings(const MlCommandInput& in, Model& m, size_t max_depth) {
  m.max_depth = in.count("max_depth", max_depth);
  m.min_samples_split = in.count("min_samples_split", 2);
  m.min_samples_leaf = in.count("min_samples_leaf", 1);
}

// Decision trees read "max_features" as a count only.
std::optional<size_t> tree_max_features(const MlCommandInput& in) {
  const json::Value* v = in.param("max_features");
  if (v && v->kind() == json::Value::Kind::UInt) return v->as_uint();
  return std::nullopt;
}

// The forests' reading: words, counts, and the count 0 for a negative or
// fractional number.
tree::MaxFeaturesChoice ml_parse_max_features(const MlCommandInput& in) {
  const json::Value* v = in.param("max_features");
  if (!v) return {};
  switch (v->kind()) {
    case json::Value::Kind::String: return tree::max_features_from_word(v->as_string());
    case json::Value::Kind::UInt: return {tree::MaxFeaturesRule::Fixed, static_cast<size_t>(v->as_uint())};
    case json::Value::Kind::Int:
    case json::Value::Kind::Float: return {tree::MaxFeaturesRule::Fixed, 0};
    default: return {};
  }
}

}  // namespace

std::string ml_knn_regressor_impl(std::string_view input) {
  const MlCommandInput in(input, kKnnKeys);
  ml::neighbors::KnnRegressorModel m;
  knn_settings(in, m.data);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.predictions, [&](const auto& x) { ml::neighbors::knn_regressor_fit(m, x, in.y_values); }, [&](const auto& x) { return ml::neighbors::knn_regressor_predict(m, x); });
  return a.text();
}

std::string ml_knn_classifier_impl(std::string_view input) {
  const MlCommandInput in(input, kKnnKeys);
  ml::neighbors::KnnClassifierModel m;
  knn_settings(in, m.data);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.label_predictions, [&](const auto& x) { ml::neighbors::knn_classifier_fit(m, x, in.y_labels); }, [&](const auto& x) { return ml::neighbors::knn_classifier_predict(m, x); });
  a.classes = m.classes;
  return a.text();
}

std::string ml_decision_tree_regressor_impl(std::string_view input) {
  const MlCommandInput in(input, kTreeKeys);
  tree::RegressionTree m;
  tree_settings(in, m, 32);
  m.max_features = tree_max_features(in);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.predictions, [&](const auto& x) { tree::decision_tree_regressor_fit(m, x, in.y_values); }, [&](const auto& x) { return tree::decision_tree_regressor_predict(m, x); });
  a.feature_importances = m.feature_importances;
  return a.text();
}

std::string ml_decision_tree_classifier_impl(std::string_view input) {
  const MlCommandInput in(input, kTreeKeys);
  tree::ClassificationTree m;
  tree_settings(in, m, 32);
  m.max_features = tree_max_features(in);
  // Stored only: the classification tree splits by Gini whatever it holds.
  m.use_entropy = in.word("criterion") == std::optional<std::string_view>("entropy");
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.label_predictions, [&](const auto& x) { tree::decision_tree_classifier_fit(m, x, in.y_labels); }, [&](const auto& x) { return tree::decision_tree_classifier_predict(m, x); });
  a.classes = m.classes;
  a.feature_importances = m.feature_importances;
  return a.text();
}

std::string ml_random_forest_regressor_impl(std::string_view input) {
  const MlCommandInput in(input, kForestKeys);
  tree::RandomForestRegressorModel m;
  tree_settings(in, m, 32);
  m.n_estimators = in.count("n_estimators", 100);
  m.max_features = ml_parse_max_features(in);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.predictions, [&](const auto& x) { tree::fit_forest_regressor(m, x, in.y_values); }, [&](const auto& x) { return tree::predict_forest_regressor(m, x); });
  a.feature_importances = m.feature_importances;
  return a.text();
}

std::string ml_random_forest_classifier_impl(std::string_view input) {
  const MlCommandInput in(input, kForestKeys);
  tree::RandomForestClassifierModel m;
  tree_settings(in, m, 32);
  m.n_estimators = in.count("n_estimators", 100);
  m.max_features = ml_parse_max_features(in);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.label_predictions, [&](const auto& x) { tree::fit_forest_classifier(m, x, in.y_labels); }, [&](const auto& x) { return tree::predict_forest(m, x); });
  a.classes = m.classes;
  a.feature_importances = m.feature_importances;
  return a.text();
}

std::string ml_gradient_boosting_regressor_impl(std::string_view input) {
  const MlCommandInput in(input, kBoostKeys);
  tree::GradientBoostingRegressorModel m;
  tree_settings(in, m, 3);
  m.n_estimators = in.count("n_estimators", 100);
  m.learning_rate = in.number("learning_rate", 0.1);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.predictions, [&](const auto& x) { tree::fit_gb_regressor(m, x, in.y_values); }, [&](const auto& x) { return tree::gradient_boosting_regressor_predict(m, x); });
  return a.text();
}

std::string ml_gradient_boosting_classifier_impl(std::string_view input) {
  const MlCommandInput in(input, kBoostKeys);
  tree::GradientBoostingClassifierModel m;
  tree_settings(in, m, 3);
  m.n_estimators = in.count("n_estimators", 100);
  m.learning_rate = in.number("learning_rate", 0.1);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.label_predictions, [&](const auto& x) { tree::fit_gb_classifier(m, x, in.y_labels); }, [&](const auto& x) { return tree::gradient_boosting_classifier_predict_labels(m, x); });
  a.classes = m.classes;
  return a.text();
}

}  // namespace zq::charts
