// The estimator's own score for one combination on one fold, taken from the
// fold's statistics where they serve (Ridge/OLS closed form, Lasso/elastic
// net by coordinate descent, two-class logistic by Newton steps, k-NN from
// neighbour lists) and by a full fit otherwise.
#pragma once

#include "ml/model_selection/grid_search/fold_stats.hpp"

#include <span>
#include <string_view>

namespace zq::ml::model_selection {

double linear_coef_test_r2(const CvFold& fold, std::span<const double> coef, double intercept);
double linear_stats_ridge_score(const CvFold& fold, const LinearFoldStats& s, double alpha, bool fit_intercept);
double linear_stats_elastic_net_score(const CvFold& fold, const LinearFoldStats& s, double alpha, double l1_ratio,
                                      uint64_t max_iter, double tol, bool fit_intercept);
// Newton's method on column-major training rows (x_t is d x n) with 0/1 targets.
double logistic_newton_accuracy(const CvFold& fold, std::span<const double> x_t, std::span<const double> y01,
                                int32_t neg_label, int32_t pos_label, double C, uint64_t max_iter, double tol,
                                bool fit_intercept);
double logistic_fold_accuracy(const CvFold& fold, double C, uint64_t max_iter, double tol, bool fit_intercept);
double neighbour_regression_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance);
double neighbour_vote_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance);

double search_score_generic(std::string_view name, const ParamGrid& grid, uint64_t combination, const CvFold& fold,
                            const FoldStats& stats);

}  // namespace zq::ml::model_selection
