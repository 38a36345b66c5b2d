/*
 * Scores one grid combination on one fold. The combination's number is turned into parameters, and
 * the scoring name then picks the path: default names go to the generic scorer with the fold
 * statistics, other names fit the fold, predict its test rows and compare them with the true
 * values. The kind of prediction, labels or numbers, decides which scorer runs. Neither scorer
 * rejects a name it does not handle, so an unsupported name has to be caught with the name check
 * beforehand.
 */
#include "ml/model_selection/grid_search/candidate_score.hpp"

#include "ml/metrics/classification/scores.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/grid_search/fast_scores.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::model_selection {

namespace {

// Every name a search or cross_val_score scores by; "" means "auto".
constexpr std::string_view kScoringNames[] = {
    "auto",      "accuracy",           "r2",              "f1",     "f1_weighted",
    "f1_macro",  "precision",          "precision_weighted", "precision_macro", "recall",
    "recall_weighted", "recall_macro", "neg_mean_squared_error", "neg_mean_absolute_error"};

// A name that matches no branch, a regression error for instance, ends in plain accuracy.
double classifier_score(const CvFold& fold, const std::vector<int32_t>& pred, std::string_view scoring) {
  using metrics::AverageMode;
  const std::vector<int64_t> truth_labels = metrics::widen_labels(fold.labels_test);
  const std::vector<int64_t> pred_labels = metrics::widen_labels(pred);
  const metrics::Labels truth(truth_labels);
  const metrics::Labels p(pred_labels);
  // Plain "f1" is the weighted average here, not the score of one positive class; "precision" and
  // "recall" follow the same rule.
  if (scoring == "f1" || scoring == "f1_weighted") return metrics::f1_score_core(truth, p, AverageMode::Weighted, 1);
  if (scoring == "f1_macro") return metrics::f1_score_core(truth, p, AverageMode::Macro, 1);
  if (scoring == "precision" || scoring == "precision_weighted")
    return metrics::precision_score_core(truth, p, AverageMode::Weighted, 1);
  if (scoring == "precision_macro") return metrics::precision_score_core(truth, p, AverageMode::Macro, 1);
  if (scoring == "recall" || scoring == "recall_weighted")
    return metrics::recall_score_core(truth, p, AverageMode::Weighted, 1);
  if (scoring == "recall_macro") return metrics::recall_score_core(truth, p, AverageMode::Macro, 1);
  return accuracy_of(fold.labels_test, pred);
}

// Errors 1 and -3 give -(1 + 9) / 2 = -5 when squared and -(1 + 3) / 2 = -2 when absolute; any
// other name gives R^2.
double regressor_score(const CvFold& fold, const std::vector<double>& pred, std::string_view scoring) {
  const bool squared = scoring == "neg_mean_squared_error";
  if (!squared && scoring != "neg_mean_absolute_error") return r2_of(fold.y_test, pred);
  const size_t m = std::min(pred.size(), fold.y_test.size());
  // Avoids dividing by zero; the value equals what a perfect prediction gets from the negated
  // mean.
  if (m == 0) return -0.0;
  double sum = 0.0;
  for (size_t i = 0; i < m; ++i) {
    const double e = fold.y_test[i] - pred[i];
    sum += squared ? e * e : std::fabs(e);
  }
  return -sum / static_cast<double>(m);
}

}  // namespace

bool is_default_scoring(std::string_view scoring) {
  return scoring.empty() || scoring == "auto" || scoring == "r2" || scoring == "accuracy";
}

bool is_known_scoring(std::string_view scoring) {
  return scoring.empty() || std::find(std::begin(kScoringNames), std::end(kScoringNames), scoring) != std::end(kScoringNames);
}

std::string scoring_names_text() { return quoted_names_text(kScoringNames); }

double search_score_candidate(const ParamGrid& grid, uint64_t combination, const CvFold& fold, const FoldStats& stats,
                              std::string_view scoring) {
  const Params params = combo_params(grid, combination);
  // Only this path reads `stats`; the paths below fit the estimator on the fold's rows.
  if (is_default_scoring(scoring)) return search_score_generic(*grid.shape, params, fold, stats);
  const FoldPrediction pred = fit_predict_fold(*grid.shape, params, fold);
  if (const auto* labels = std::get_if<std::vector<int32_t>>(&pred)) return classifier_score(fold, *labels, scoring);
  return regressor_score(fold, std::get<std::vector<double>>(pred), scoring);
}

}  // namespace zq::ml::model_selection
