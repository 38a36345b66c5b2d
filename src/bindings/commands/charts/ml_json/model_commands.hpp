// The thirteen model commands: fit one learner on the input's training rows
// and predict its test rows, JSON text in and out. A learner's refusal
// (ml::InputError) leaves the command as an exception for the caller.
#pragma once

#include <string>
#include <string_view>

namespace zq::charts {

std::string ml_linear_regression_impl(std::string_view input);
std::string ml_ridge_impl(std::string_view input);
std::string ml_lasso_impl(std::string_view input);
std::string ml_elastic_net_impl(std::string_view input);
std::string ml_logistic_regression_impl(std::string_view input);
std::string ml_knn_regressor_impl(std::string_view input);
std::string ml_knn_classifier_impl(std::string_view input);
std::string ml_decision_tree_regressor_impl(std::string_view input);
std::string ml_decision_tree_classifier_impl(std::string_view input);
std::string ml_random_forest_regressor_impl(std::string_view input);
std::string ml_random_forest_classifier_impl(std::string_view input);
std::string ml_gradient_boosting_regressor_impl(std::string_view input);
std::string ml_gradient_boosting_classifier_impl(std::string_view input);

}  // namespace zq::charts
