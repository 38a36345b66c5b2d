// The estimator's own score for one combination on one fold, taken from the
// fold's statistics where they serve (Ridge/OLS closed form, Lasso/elastic
// net by coordinate descent, k-NN from neighbour lists) and by a full fit
// otherwise. Every shortcut scores the model the full fit would make.
#pragma once

#include "ml/model_selection/grid_search/fold_stats.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace zq::ml::model_selection {

double linear_coef_test_r2(const CvFold& fold, std::span<const double> coef, double intercept);
// No value where the fit's test finds the normal equations unsafe (the fit
// on the rows then answers).
std::optional<double> linear_stats_ridge_score(const CvFold& fold, const LinearFoldStats& s, double alpha,
                                               bool fit_intercept);
double linear_stats_elastic_net_score(const CvFold& fold, const LinearFoldStats& s, double alpha, double l1_ratio,
                                      uint64_t max_iter, double tol, bool fit_intercept);
double logistic_fold_accuracy(const CvFold& fold, double C, uint64_t max_iter, double tol, bool fit_intercept);
double neighbour_regression_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance);
double neighbour_vote_score(const CvFold& fold, const NeighbourFoldStats& s, uint64_t k, bool distance);

// The class's own score of the values on the fold: by its shortcut through
// the fold's statistics where it has one, else by a full fit.
double search_score_generic(const ClassShape& shape, const Params& params, const CvFold& fold, const FoldStats& stats);

}  // namespace zq::ml::model_selection
