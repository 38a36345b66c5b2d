// AdaBoost. The regressor is AdaBoost.R2 with the linear loss: each round
// grows a regression tree on a weighted resample of the rows and reweights
// the rows by their loss. The classifier is SAMME: each round fits a
// weighted weak learner to all rows (an exact decision stump on the raw
// values when max_depth is 1, else a weighted classification tree) and the
// misclassified rows gain weight.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace zq::ml::tree {

inline constexpr std::uint64_t kResampleSeed = 0xCAFEBABE12345678ULL;
// ln(1e15): the vote weight term of a perfect round.
inline constexpr double kPerfectRoundTerm = 34.538776394910684;

struct AdaBoostRegressorModel {
  std::vector<RegressionTree> trees;
  std::vector<double> estimator_weights;
  std::size_t n_estimators = 50;
  double learning_rate = 1.0;
  std::size_t max_depth = 3;
  bool fitted = false;
  std::size_t n_features = 0;
  double target_mean = 0.0;  // the answer of a fitted model that kept no tree
};

// Rows with x[feature] <= threshold get left_label, the others (NaN too) right_label.
struct DecisionStump {
  std::size_t feature = 0;
  double threshold = 0.0;
  std::int32_t left_label = 0;
  std::int32_t right_label = 0;
};

using AdaBoostEstimator = std::variant<ClassificationTree, DecisionStump>;

struct AdaBoostClassifierModel {
  std::vector<std::int32_t> classes;
  std::vector<AdaBoostEstimator> estimators;
  std::vector<double> alphas;
  std::size_t n_estimators = 50;
  double learning_rate = 1.0;
  std::size_t max_depth = 1;
  std::size_t n_features = 0;
};

void fit_adaboost_regressor(AdaBoostRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y);
// Never fitted: 0.0 for every row.
std::vector<double> predict_adaboost_regressor(const AdaBoostRegressorModel& model, const linalg::MatrixView& x);
void fit_adaboost_classifier(AdaBoostClassifierModel& model, const linalg::MatrixView& x,
                             std::span<const std::int32_t> labels);
std::vector<std::int32_t> predict_adaboost_classifier(const AdaBoostClassifierModel& model,
                                                      const linalg::MatrixView& x);
// Softmax of the vote totals, rows x classes (empty without classes).
std::vector<double> adaboost_classifier_predict_proba(const AdaBoostClassifierModel& model,
                                                      const linalg::MatrixView& x);

void adaboost_regressor_fit_shim(AdaBoostRegressorModel& model, const linalg::MatrixView& x,
                                 std::span<const double> y);
std::vector<double> adaboost_regressor_predict_shim(const AdaBoostRegressorModel& model, const linalg::MatrixView& x);
void adaboost_classifier_fit_shim(AdaBoostClassifierModel& model, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels);
std::vector<std::int32_t> adaboost_classifier_predict_shim(const AdaBoostClassifierModel& model,
                                                           const linalg::MatrixView& x);

}  // namespace zq::ml::tree
