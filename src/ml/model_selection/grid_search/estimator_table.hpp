// The estimators a search or cross-validation can name: the classes whose
// table says how to fit them on a fold, and the default scores.
#pragma once

#include "ml/model_selection/grid_search/cv_folds.hpp"
#include "ml/params/fold_fit.hpp"

#include <span>
#include <string>
#include <string_view>

namespace zq::ml::model_selection {

// The searchable classes in table order.
std::span<const ClassShape* const> searchable_shapes();
// The class of that exact name (case matters), or null.
const ClassShape* find_estimator(std::string_view name);
// "Ridge", "Lasso", ... quoted and comma-separated, for error messages.
std::string estimator_names_text();
// Any list of names in that form.
std::string quoted_names_text(std::span<const std::string_view> names);

// The values a search or cross-validation given the class by name starts
// from: the constructor's defaults, with those the table sets for the case.
Params name_defaults(const ClassShape& shape);

// The fold as a fit reads it.
FoldData fold_data(const CvFold& fold);

// A fresh model of the class with the values fitted on the fold's training
// part, predicting its test part.
FoldPrediction fit_predict_fold(const ClassShape& shape, const Params& params, const CvFold& fold);

// The default scores over the first min(len) pairs; 0 for no pairs.
double accuracy_of(std::span<const int32_t> truth, std::span<const int32_t> pred);
double r2_of(std::span<const double> truth, std::span<const double> pred);

// Accuracy (classifiers) or R^2 (regressors) by a full fit.
double search_fit_score(const ClassShape& shape, const Params& params, const CvFold& fold);

}  // namespace zq::ml::model_selection
