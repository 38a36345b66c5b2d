#include "ml/model_selection/grid_search/estimator_table.hpp"

#include "ml/linear/elastic_net.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"
#include "ml/linear/sgd.hpp"
#include "ml/naive_bayes/gaussian.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/svm/linear_svc.hpp"
#include "ml/svm/linear_svr.hpp"
#include "ml/tree/adaboost.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"

#include <algorithm>
#include <limits>

namespace zq::ml::model_selection {

namespace {

constexpr std::string_view kNames[] = {
    "Ridge",          "Lasso",           "ElasticNet",          "LinearRegression",      "LinearSVC",
    "LinearSVR",      "GaussianNB",      "SGDRegressor",        "SGDClassifier",         "RidgeClassifier",
    "AdaBoostRegressor", "AdaBoostClassifier", "LogisticRegression", "KNeighborsRegressor",
    "KNeighborsClassifier", "DecisionTreeRegressor", "DecisionTreeClassifier", "RandomForestRegressor",
    "RandomForestClassifier", "GradientBoostingRegressor", "GradientBoostingClassifier"};

std::optional<size_t> tree_max_features(const ComboParams& p) {
  const auto t = p.find("max_features");
  if (!t) return std::nullopt;
  const auto v = parse_unsigned_decimal(*t);
  return v ? std::optional<size_t>(*v) : std::nullopt;
}

tree::MaxFeaturesChoice forest_max_features(const ComboParams& p) {
  const auto t = p.find("max_features");
  tree::MaxFeaturesChoice c;
  if (!t) return c;
  if (*t == "all" || *t == "none") c.rule = tree::MaxFeaturesRule::All;
  else if (*t == "log2") c.rule = tree::MaxFeaturesRule::Log2;
  else if (const auto v = parse_unsigned_decimal(*t)) c = {tree::MaxFeaturesRule::Fixed, *v};
  return c;
}

// A tree's depth limit; the text "None" (a None candidate) is unlimited.
std::size_t tree_max_depth(const ComboParams& p) {
  const auto t = p.find("max_depth");
  if (t && *t == "None") return tree::depth_limit(std::nullopt);
  return p.count("max_depth", 10);
}

template <class Forest>
void read_forest(Forest& m, const ComboParams& p) {
  m.max_features = forest_max_features(p);
  m.n_estimators = p.count("n_estimators", 100);
  m.max_depth = tree_max_depth(p);
  m.min_samples_split = p.count("min_samples_split", 2);
  m.min_samples_leaf = p.count("min_samples_leaf", 1);
}

template <class Boost>
void read_boosting(Boost& m, const ComboParams& p) {
  m.n_estimators = p.count("n_estimators", 100);
  m.learning_rate = p.number("learning_rate", 0.1);
  m.max_depth = p.count("max_depth", 3);
  m.min_samples_split = p.count("min_samples_split", 2);
  m.min_samples_leaf = p.count("min_samples_leaf", 1);
}

template <class Tree>
void read_tree(Tree& m, const ComboParams& p) {
  m.max_depth = tree_max_depth(p);
  m.min_samples_split = p.count("min_samples_split", 2);
  m.min_samples_leaf = p.count("min_samples_leaf", 1);
  m.max_features = tree_max_features(p);
}

FoldPrediction regress(std::string_view name, const ComboParams& p, const linalg::MatrixView& xt,
                       std::span<const double> y, const linalg::MatrixView& xs) {
  if (name == "Ridge") {
    linear::RidgeModel m;
    m.alpha = p.number("alpha", 1.0);
    m.fit_intercept = p.fit_intercept();
    linear::ridge_fit(m, xt, y);
    return linear::ridge_predict(m, xs);
  }
  if (name == "Lasso" || name == "ElasticNet") {
    linear::ElasticNetModel m;
    m.alpha = p.number("alpha", 1.0);
    m.l1_ratio = name == "Lasso" ? 1.0 : p.number("l1_ratio", 0.5);
    m.max_iter = p.count("max_iter", 1000);
    m.tol = p.number("tol", 0.0001);
    m.fit_intercept = p.fit_intercept();
    linear::elastic_net_fit(m, xt, y);
    return linear::linear_predict(m, xs);
  }
  if (name == "LinearRegression") {
    linear::OlsModel m;
    m.fit_intercept = p.fit_intercept();
    linear::ols_fit(m, xt, y);
    return linear::ols_predict(m, xs);
  }
  if (name == "LinearSVR") {
    svm::LinearSvrModel m;
    m.C = p.number("C", 1.0);
    m.epsilon = p.number("epsilon", 0.1);
    m.max_iter = p.count("max_iter", 1000);
    m.tol = p.number("tol", 0.0001);
    m.fit_intercept = p.fit_intercept();
    svm::linear_svr_fit(m, xt, y);
    return svm::linear_svr_collect_values(m, xs, 0, xs.n_rows);
  }
  if (name == "SGDRegressor") {
    linear::SgdRegressorModel m;
    m.loss = linear::sgd_regressor_loss_from_text(p.text("loss", "squared_error"));
    m.epsilon = p.number("epsilon", 0.1);
    m.alpha = p.number("alpha", 0.0001);
    m.max_iter = p.count("max_iter", 1000);
    m.tol = p.number("tol", 0.001);
    m.eta0 = p.number("eta0", 0.01);
    m.fit_intercept = p.fit_intercept();
    linear::sgd_regressor_fit(m, xt, y);
    return linear::sgd_regressor_predict(m, xs);
  }
  if (name == "AdaBoostRegressor") {
    tree::AdaBoostRegressorModel m;
    m.n_estimators = p.count("n_estimators", 50);
    m.learning_rate = p.number("learning_rate", 1.0);
    m.max_depth = p.count("max_depth", 1);
    tree::fit_adaboost_regressor(m, xt, y);
    return tree::predict_adaboost_regressor(m, xs);
  }
  if (name == "KNeighborsRegressor") {
    neighbors::KnnRegressorModel m;
    m.data.n_neighbors = p.count("n_neighbors", 5);
    m.data.distance_weights = p.text("weights", "") == "distance";
    neighbors::knn_regressor_fit(m, xt, y);
    return neighbors::knn_regressor_predict(m, xs);
  }
  if (name == "DecisionTreeRegressor") {
    tree::RegressionTree m;
    read_tree(m, p);
    tree::decision_tree_regressor_fit(m, xt, y);
    return tree::tree_regress_all(m, xs);
  }
  if (name == "RandomForestRegressor") {
    tree::RandomForestRegressorModel m;
    read_forest(m, p);
    tree::fit_forest_regressor(m, xt, y);
    return tree::predict_forest_regressor(m, xs);
  }
  tree::GradientBoostingRegressorModel m;  // "GradientBoostingRegressor"
  read_boosting(m, p);
  tree::fit_gb_regressor(m, xt, y);
  return tree::gradient_boosting_regressor_predict_rows(m, xs);
}

// Logistic regression reads its training rows in two parts, so that folds
// may share them.
FoldPrediction fit_predict_logistic(const ComboParams& p, const CvFold& fold) {
  linear::LogisticModel m;
  m.C = p.number("C", 1.0);
  m.max_iter = p.count("max_iter", 100);
  m.tol = p.number("tol", 0.0001);
  m.fit_intercept = p.fit_intercept();
  linear::logistic_fit(m, fold.train_rows(), fold.labels_train);
  return linear::logistic_collect_class_predictions(m, fold.test_view(), 0, fold.n_test);
}

FoldPrediction classify(std::string_view name, const ComboParams& p, const linalg::MatrixView& xt,
                        std::span<const int32_t> y, const linalg::MatrixView& xs) {
  if (name == "LinearSVC") {
    svm::LinearSvcModel m;
    m.C = p.number("C", 1.0);
    m.max_iter = p.count("max_iter", 1000);
    m.tol = p.number("tol", 0.0001);
    m.fit_intercept = p.fit_intercept();
    svm::linear_svc_fit(m, xt, y);
    return svm::linear_svc_collect_class_predictions(xs, m, 0, xs.n_rows);
  }
  if (name == "GaussianNB") {
    naive_bayes::GaussianNbModel m;
    m.var_smoothing = p.number("var_smoothing", 1e-9);
    naive_bayes::fit_gaussian_nb(m, xt, y);
    return naive_bayes::gaussian_nb_collect_class_predictions(m, xs);
  }
  if (name == "SGDClassifier") {
    linear::SgdClassifierModel m;
    m.loss = linear::sgd_classifier_loss_from_text(p.text("loss", "hinge"));
    m.alpha = p.number("alpha", 0.0001);
    m.max_iter = p.count("max_iter", 1000);
    m.tol = p.number("tol", 0.001);
    m.eta0 = p.number("eta0", 0.01);
    m.fit_intercept = p.fit_intercept();
    linear::sgd_classifier_fit(m, xt, y);
    return linear::sgd_classifier_predict(m, xs);
  }
  if (name == "RidgeClassifier") {
    linear::RidgeClassifierModel m;
    m.ridge.alpha = p.number("alpha", 1.0);
    linear::ridge_classifier_fit(m, xt, y);
    return linear::ridge_classifier_predict(m, xs);
  }
  if (name == "AdaBoostClassifier") {
    tree::AdaBoostClassifierModel m;
    m.n_estimators = p.count("n_estimators", 50);
    m.learning_rate = p.number("learning_rate", 1.0);
    m.max_depth = p.count("max_depth", 1);
    tree::fit_adaboost_classifier(m, xt, y);
    return tree::predict_adaboost_classifier(m, xs);
  }
  if (name == "KNeighborsClassifier") {
    neighbors::KnnClassifierModel m;
    m.data.n_neighbors = p.count("n_neighbors", 5);
    m.data.distance_weights = p.text("weights", "") == "distance";
    neighbors::knn_classifier_fit(m, xt, y);
    return neighbors::knn_classifier_predict(m, xs);
  }
  if (name == "DecisionTreeClassifier") {
    tree::ClassificationTree m;
    read_tree(m, p);
    m.use_entropy = p.text("criterion", "gini") == "entropy";
    tree::decision_tree_classifier_fit(m, xt, y);
    return tree::tree_classify_all(m, xs);
  }
  if (name == "RandomForestClassifier") {
    tree::RandomForestClassifierModel m;
    read_forest(m, p);
    tree::fit_forest_classifier(m, xt, y);
    return tree::predict_forest(m, xs);
  }
  tree::GradientBoostingClassifierModel m;  // "GradientBoostingClassifier"
  read_boosting(m, p);
  tree::fit_gb_classifier(m, xt, y);
  return tree::gradient_boosting_classifier_predict_labels(m, xs);
}

}  // namespace

std::span<const std::string_view> estimator_names() { return kNames; }

bool is_known_estimator(std::string_view name) {
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

std::string estimator_names_text() { return quoted_names_text(kNames); }

std::string quoted_names_text(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += n;
    out += '"';
  }
  return out;
}

std::optional<FoldPrediction> fit_predict_by_name(std::string_view name, const ComboParams& params,
                                                  const CvFold& fold) {
  if (!is_known_estimator(name)) return std::nullopt;
  if (name == "LogisticRegression") return fit_predict_logistic(params, fold);
  const ContiguousTrain train = contiguous_train(fold);
  if (is_classifier_name(name)) return classify(name, params, train.view, fold.labels_train, fold.test_view());
  return regress(name, params, train.view, fold.y_train, fold.test_view());
}

double accuracy_of(std::span<const int32_t> truth, std::span<const int32_t> pred) {
  const size_t m = std::min(truth.size(), pred.size());
  if (m == 0) return 0.0;
  size_t hits = 0;
  for (size_t i = 0; i < m; ++i) hits += truth[i] == pred[i];
  return static_cast<double>(hits) / static_cast<double>(m);
}

double r2_of(std::span<const double> truth, std::span<const double> pred) {
  const size_t m = std::min(truth.size(), pred.size());
  if (m == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < m; ++i) sum += truth[i];
  const double mean = sum / static_cast<double>(m);
  double ss_res = 0.0, ss_tot = 0.0;
  for (size_t i = 0; i < m; ++i) {
    ss_res += (truth[i] - pred[i]) * (truth[i] - pred[i]);
    ss_tot += (truth[i] - mean) * (truth[i] - mean);
  }
  return ss_tot < 1e-15 ? 0.0 : 1.0 - ss_res / ss_tot;
}

double search_fit_score_by_name(std::string_view name, const ComboParams& params, const CvFold& fold) {
  const auto pred = fit_predict_by_name(name, params, fold);
  if (!pred) return -std::numeric_limits<double>::infinity();
  if (const auto* labels = std::get_if<std::vector<int32_t>>(&*pred)) return accuracy_of(fold.labels_test, *labels);
  return r2_of(fold.y_test, std::get<std::vector<double>>(*pred));
}

}  // namespace zq::ml::model_selection
