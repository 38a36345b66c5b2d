/*
 * Carries parameter values from a table into the models and runs one fold of a search for each
 * model class. The configure overloads read the values by name; the fold functions pair a plain
 * fit with its predict function and leave the sequence to fit_and_predict_fold. Logistic
 * regression alone spells out the steps itself: configure, fit, predict.
 */
#include "ml/linear/linear_params.hpp"

#include "ml/linear/elastic_net.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"
#include "ml/linear/sgd.hpp"


namespace zq::ml::linear {

void configure(OlsModel& m, const Params& p) { m.fit_intercept = p.flag("fit_intercept"); }

void configure(RidgeModel& m, const Params& p) {
  m.alpha = p.real("alpha");
  m.fit_intercept = p.flag("fit_intercept");
}

void configure(RidgeClassifierModel& m, const Params& p) {
  m.ridge.alpha = p.real("alpha");
  // The parameter table of this class has no fit_intercept row, so there is nothing to read and
  // the setting is fixed here.
  m.ridge.fit_intercept = true;
}

void configure(ElasticNetModel& m, const Params& p) {
  m.alpha = p.real("alpha");
  // One overload serves two tables. The Lasso table has no l1_ratio row and falls back to 1.0,
  // which replaces the struct's own default of 0.5.
  m.l1_ratio = p.real_or("l1_ratio", 1.0);
  configure_stopping(m, p);
}

void configure(LogisticModel& m, const Params& p) {
  m.C = p.real("C");
  configure_stopping(m, p);
}

void configure(SgdRegressorModel& m, const Params& p) {
  // The text must be one of kSgdRegressorLosses, the names the table accepts.
  m.loss = sgd_regressor_loss_from_text(p.text("loss"));
  m.alpha = p.real("alpha");
  m.eta0 = p.real("eta0");
  m.epsilon = p.real("epsilon");
  configure_stopping(m, p);
}

void configure(SgdClassifierModel& m, const Params& p) {
  m.loss = sgd_classifier_loss_from_text(p.text("loss"));
  m.alpha = p.real("alpha");
  m.eta0 = p.real("eta0");
  configure_stopping(m, p);
}

FoldPrediction ols_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<OlsModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { ols_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return ols_predict(m, x); });
}

FoldPrediction ridge_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<RidgeModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { ridge_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return ridge_predict(m, x); });
}

FoldPrediction ridge_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<RidgeClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { ridge_classifier_fit(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return ridge_classifier_predict(m, x); });
}

FoldPrediction elastic_net_fold(const Params& p, const FoldData& fold) {
  // No checkpoint is passed, so a fold's fit neither resumes from saved weights nor saves its own.
  // The targets come from the fold by capture and must line up with the training rows in x.
  return fit_and_predict_fold<ElasticNetModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { elastic_net_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return linear_predict(m, x); });
}

FoldPrediction sgd_regressor_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<SgdRegressorModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { sgd_regressor_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return sgd_regressor_predict(m, x); });
}

FoldPrediction sgd_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<SgdClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { sgd_classifier_fit(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return sgd_classifier_predict(m, x); });
}

// Logistic regression reads its training rows in two parts, so that folds
// may share them.
FoldPrediction logistic_fold(const Params& p, const FoldData& fold) {
  LogisticModel m;
  configure(m, p);
  logistic_fit(m, fold.train, fold.labels);
  // The range from 0 to n_rows covers the whole test part.
  return logistic_collect_class_predictions(m, fold.test, 0, fold.test.n_rows);
}

}  // namespace zq::ml::linear
