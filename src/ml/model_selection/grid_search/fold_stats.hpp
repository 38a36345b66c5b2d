// Per-fold precomputations that let many grid candidates of one estimator
// share a fold's work: centred cross products (linear models), neighbour
// lists up to the grid's largest k.
#pragma once

#include "ml/linalg/cross_products.hpp"
#include "ml/model_selection/grid_search/cv_folds.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"
#include "ml/neighbors/knn.hpp"

#include <string_view>
#include <variant>
#include <vector>

namespace zq::ml::model_selection {

struct LinearFoldStats {
  std::vector<double> gram, xty, gram_std, xty_std, gram_std_diag, x_mean, x_std;
  double y_mean = 0.0;
  double yy = 0.0;  // sum of (y - y_mean)^2 over the training rows
  uint64_t n_train = 0, n_features = 0;
  // The centred cross products of the training rows and their targets (one
  // more column), from which the least-squares shortcut solves as the fit does.
  linalg::CrossProducts products;
};

struct NeighbourFoldStats {
  neighbors::NeighbourLists neighbours;  // per test row, nearest first
  uint64_t k_max = 0;
};

using FoldStats = std::variant<std::monostate, LinearFoldStats, NeighbourFoldStats>;

LinearFoldStats cv_fold_linear_stats(const CvFold& fold);
NeighbourFoldStats cv_fold_neighbour_stats(const CvFold& fold, uint64_t k_max);
// The largest "n_neighbors" of the grid; without one in the grid, the
// base's (at least 10).
uint64_t grid_k_max(const ParamGrid& grid);

// The statistics the grid's class's shortcut reads, per fold; nothing for a
// class without one.
std::vector<FoldStats> search_fast_fold_eval(const ParamGrid& grid, const std::vector<CvFold>& folds);

}  // namespace zq::ml::model_selection
