// The 21 estimators a search or cross-validation can name: their parameters
// (read from a combination's value texts), fixed settings, fit and predict.
#pragma once

#include "ml/model_selection/grid_search/cv_folds.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zq::ml::model_selection {

// The names in table order.
std::span<const std::string_view> estimator_names();
bool is_known_estimator(std::string_view name);
// "Ridge", "Lasso", ... quoted and comma-separated, for error messages.
std::string estimator_names_text();
// Any list of names in that form.
std::string quoted_names_text(std::span<const std::string_view> names);

// A classifier row predicts labels, a regressor row values.
using FoldPrediction = std::variant<std::vector<int32_t>, std::vector<double>>;

// Fits a fresh model of the named row on the fold's training part and
// predicts its test part; nothing for an unknown name.
std::optional<FoldPrediction> fit_predict_by_name(std::string_view name, const ComboParams& params,
                                                  const CvFold& fold);

// The default scores over the first min(len) pairs; 0 for no pairs.
double accuracy_of(std::span<const int32_t> truth, std::span<const int32_t> pred);
double r2_of(std::span<const double> truth, std::span<const double> pred);

// Accuracy (classifiers) or R^2 (regressors) by a full fit; -inf for an unknown name.
double search_fit_score_by_name(std::string_view name, const ComboParams& params, const CvFold& fold);

}  // namespace zq::ml::model_selection
