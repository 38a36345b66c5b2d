// Gradient boosting of shallow regression trees. The regressor boosts the
// squared error (each stage fits the residuals); the classifier boosts the
// multinomial log-loss with one tree per class and stage and Newton-step leaf
// values, two classes included. Both read learning_rate at prediction, so a
// changed rate rescales the fitted stages at once.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/tree/decision_tree.hpp"
#include "ml/tree/histogram_tree.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::tree {

struct GradientBoostingRegressorModel {
  std::vector<RegressionTree> stages;
  std::size_t n_estimators = 100;
  double learning_rate = 0.1;
  std::size_t max_depth = 3;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
  double init_prediction = 0.0;
  bool fitted = false;
  std::size_t n_features = 0;
};

struct GradientBoostingClassifierModel {
  std::vector<std::int32_t> classes;
  std::vector<std::vector<RegressionTree>> stages;  // per class, one tree per stage
  std::vector<double> init_scores;
  std::size_t n_estimators = 100;
  double learning_rate = 0.1;
  std::size_t max_depth = 3;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
  std::size_t n_features = 0;
};

void fit_gb_regressor(GradientBoostingRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y);
void gradient_boosting_regressor_fit_shim(GradientBoostingRegressorModel& model, const linalg::MatrixView& x,
                                          std::span<const double> y);
// Never fitted: 0.0 for every row.
std::vector<double> gradient_boosting_regressor_predict(const GradientBoostingRegressorModel& model,
                                                        const linalg::MatrixView& x);
std::vector<double> gradient_boosting_regressor_predict_rows(const GradientBoostingRegressorModel& model,
                                                             const linalg::MatrixView& x);

void fit_gb_classifier(GradientBoostingClassifierModel& model, const linalg::MatrixView& x,
                       std::span<const std::int32_t> labels);
void gradient_boosting_classifier_fit_shim(GradientBoostingClassifierModel& model, const linalg::MatrixView& x,
                                           std::span<const std::int32_t> labels);
// Raw scores, rows x classes; empty for a model without classes.
std::vector<double> gradient_boosting_classifier_scores(const GradientBoostingClassifierModel& model,
                                                        const linalg::MatrixView& x);
inline std::vector<double> gradient_boosting_class_scores(const GradientBoostingClassifierModel& model,
                                                          const linalg::MatrixView& x) {
  return gradient_boosting_classifier_scores(model, x);
}
// Softmax of the scores, rows x classes.
std::vector<double> gb_predict_proba(const GradientBoostingClassifierModel& model, const linalg::MatrixView& x);
// Per row the last of the largest scores; a NaN score is refused.
std::vector<std::int32_t> gradient_boosting_collect_class_predictions(std::span<const double> scores,
                                                                      std::size_t width,
                                                                      std::span<const std::int32_t> classes,
                                                                      std::size_t begin, std::size_t end);
std::vector<std::int32_t> gradient_boosting_classifier_predict_labels(const GradientBoostingClassifierModel& model,
                                                                      const linalg::MatrixView& x);

// Leaf values replaced by sum(num) / sum(den) over each leaf's training rows
// where that denominator exceeds 1e-10.
void refit_leaf_values(RegressionTree& tree, std::span<const std::uint32_t> leaf_of_row, std::span<const double> num,
                       std::span<const double> den);

}  // namespace zq::ml::tree
