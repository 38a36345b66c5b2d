// The commands that read one fixed record of their own: clustering, the
// isolation forest, metric scores and curves, fit-transform, permutation
// importance and the k-fold split. None raises for input it cannot read.
// The metric score and the k-fold split answer {"error": ...} naming what
// they cannot read; the curve answers as for an empty record; the others
// answer as for an empty record when the text as a whole is no record, and
// {"error": ...} naming the field when a field or a setting cannot be used
// (the settings judged by the table of the class whose learner runs).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zq::charts {

std::string ml_dbscan_fit_predict_impl(std::string_view input);
std::string ml_kmeans_fit_predict_impl(std::string_view input);
std::string ml_isolation_forest_impl(std::string_view input);
std::string ml_metric_score_impl(std::string_view input);
std::string ml_metric_curve_impl(std::string_view input);
std::string ml_fit_transform_impl(std::string_view input);
std::string ml_permutation_importance_impl(std::string_view input);
std::string ml_kfold_split_impl(std::string_view input);

// The two scores of the permutation-importance command over the first
// min(len) pairs: R^2 (0 when the targets do not vary) and the accuracy of
// the values truncated to 32-bit labels.
double regression_importance_score(std::span<const double> pred, std::span<const double> y);
double classification_importance_score(std::span<const double> pred, std::span<const double> y);

}  // namespace zq::charts
