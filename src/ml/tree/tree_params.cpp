/*
 * Carries named parameter values into the fields of the tree and ensemble models, and fits and
 * predicts one data fold for each model class. The configure overloads forward to templates chosen
 * by model family, so classes that share field names share one reader. Each fold function gives
 * fit_and_predict_fold a model type, the parameters, the fold and two lambdas, one that fits and
 * one that predicts on the matrix handed to it. Regressors fit on fold.targets and classifiers on
 * fold.labels. The strings read here must match the parameter names in the header's tables.
 */
#include "ml/tree/tree_params.hpp"

#include "ml/tree/adaboost.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/gradient_boosting.hpp"
#include "ml/tree/random_forest.hpp"

namespace zq::ml::tree {

namespace {

template <class Tree>
void configure_tree(Tree& m, const Params& p) {
  // The depth may be unset, so it is read as an optional and depth_limit turns it into the value
  // the model stores.
  m.max_depth = depth_limit(p.opt_count("max_depth"));
  m.min_samples_split = p.count("min_samples_split");
  m.min_samples_leaf = p.count("min_samples_leaf");
  m.max_features = p.opt_count("max_features");
}

template <class Forest>
void configure_forest(Forest& m, const Params& p) {
  m.n_estimators = p.count("n_estimators");
  m.max_depth = depth_limit(p.opt_count("max_depth"));
  m.min_samples_split = p.count("min_samples_split");
  m.min_samples_leaf = p.count("min_samples_leaf");
  // A forest takes a word such as "sqrt" where a single tree takes an optional count, which is why
  // the two families cannot share one template.
  m.max_features = max_features_from_word(p.text("max_features"));
}

// Sets the three fields that AdaBoost and gradient boosting have in common. The depth is a plain
// count here, so there is no unset value to translate.
template <class Boost>
void configure_adaboost(Boost& m, const Params& p) {
  m.n_estimators = p.count("n_estimators");
  m.learning_rate = p.real("learning_rate");
  m.max_depth = p.count("max_depth");
}

// Fills the shared boosting fields through configure_adaboost, then adds the two sample limits
// that the AdaBoost models are not given.
template <class Boost>
void configure_boosting(Boost& m, const Params& p) {
  configure_adaboost(m, p);
  m.min_samples_split = p.count("min_samples_split");
  m.min_samples_leaf = p.count("min_samples_leaf");
}

}  // namespace

void configure(RegressionTree& m, const Params& p) { configure_tree(m, p); }
void configure(ClassificationTree& m, const Params& p) {
  configure_tree(m, p);
  // Any word other than "entropy" gives false, so "gini" needs no test of its own; the spelling
  // must agree with kCriteria.
  m.use_entropy = p.text("criterion") == "entropy";
}
void configure(RandomForestRegressorModel& m, const Params& p) { configure_forest(m, p); }
void configure(RandomForestClassifierModel& m, const Params& p) { configure_forest(m, p); }
void configure(GradientBoostingRegressorModel& m, const Params& p) { configure_boosting(m, p); }
void configure(GradientBoostingClassifierModel& m, const Params& p) { configure_boosting(m, p); }
void configure(AdaBoostRegressorModel& m, const Params& p) { configure_adaboost(m, p); }
void configure(AdaBoostClassifierModel& m, const Params& p) { configure_adaboost(m, p); }

FoldPrediction tree_regressor_fold(const Params& p, const FoldData& fold) {
  // The fit lambda borrows fold by reference for its targets; the predict lambda captures nothing
  // and works from the fitted model and the rows it is given.
  return fit_and_predict_fold<RegressionTree>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { decision_tree_regressor_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return tree_regress_all(m, x); });
}

FoldPrediction tree_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<ClassificationTree>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { decision_tree_classifier_fit(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return tree_classify_all(m, x); });
}

FoldPrediction forest_regressor_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<RandomForestRegressorModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_forest_regressor(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return predict_forest_regressor(m, x); });
}

FoldPrediction forest_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<RandomForestClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_forest_classifier(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return predict_forest(m, x); });
}

FoldPrediction boosting_regressor_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<GradientBoostingRegressorModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_gb_regressor(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return gradient_boosting_regressor_predict_rows(m, x); });
}

FoldPrediction boosting_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<GradientBoostingClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_gb_classifier(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return gradient_boosting_classifier_predict_labels(m, x); });
}

FoldPrediction adaboost_regressor_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<AdaBoostRegressorModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_adaboost_regressor(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return predict_adaboost_regressor(m, x); });
}

FoldPrediction adaboost_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<AdaBoostClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_adaboost_classifier(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return predict_adaboost_classifier(m, x); });
}

}  // namespace zq::ml::tree
