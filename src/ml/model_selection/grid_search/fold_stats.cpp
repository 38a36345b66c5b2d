#include "ml/model_selection/grid_search/fold_stats.hpp"

#include "ml/linalg/kernels.hpp"
#include "ml/model_selection/split/split.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::model_selection {

LinearFoldStats cv_fold_linear_stats(const CvFold& fold) {
  LinearFoldStats s;
  const size_t n = fold.n_train, d = fold.n_features;
  s.n_train = n;
  s.n_features = d;
  if (d == 0) return s;
  const double r = 1.0 / static_cast<double>(n);
  const double* x = fold.x_train.data();
  s.x_mean.assign(d, 0.0);
  double ysum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < d; ++j) s.x_mean[j] += x[i * d + j];
    ysum += fold.y_train[i];
  }
  for (double& m : s.x_mean) m *= r;
  s.y_mean = ysum * r;
  s.x_std.assign(d, 0.0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < d; ++j) {
      const double c = x[i * d + j] - s.x_mean[j];
      s.x_std[j] += c * c;
    }
  for (double& v : s.x_std) {
    v = std::sqrt(v * r);
    if (v < 1e-15) v = 1.0;
  }
  // Raw cross products on the shared Gram kernel (pool or BLAS), mirrored so
  // both triangles agree to the bit.
  s.gram.assign(d * d, 0.0);
  linalg::linalg_gram_matrix(fold.train_view(), s.gram);
  s.xty.assign(d, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double* row = x + i * d;
    for (size_t k = 0; k < d; ++k) s.xty[k] += row[k] * fold.y_train[i];
  }
  const double nn = static_cast<double>(n);
  for (size_t k = 0; k < d; ++k)
    for (size_t l = 0; l < k; ++l) s.gram[k * d + l] = s.gram[l * d + k];
  for (size_t k = 0; k < d; ++k) {
    for (size_t l = 0; l < d; ++l) s.gram[k * d + l] -= s.x_mean[k] * nn * s.x_mean[l];
    s.xty[k] -= s.x_mean[k] * nn * s.y_mean;
  }
  s.gram_std.resize(d * d);
  s.xty_std.resize(d);
  s.gram_std_diag.resize(d);
  for (size_t k = 0; k < d; ++k) {
    for (size_t l = 0; l < d; ++l) s.gram_std[k * d + l] = s.gram[k * d + l] / (s.x_std[k] * s.x_std[l]);
    s.xty_std[k] = s.xty[k] / s.x_std[k];
    s.gram_std_diag[k] = s.gram_std[k * d + k];
  }
  return s;
}

NeighbourFoldStats cv_fold_neighbour_stats(const CvFold& fold, uint64_t k_max) {
  NeighbourFoldStats s;
  s.k_max = k_max;
  if (fold.labelled) {
    neighbors::KnnClassifierModel m;
    m.data.n_neighbors = k_max;
    neighbors::knn_classifier_fit(m, fold.train_view(), fold.labels_train);
    s.neighbours = neighbors::knn_classifier_neighbours(m, fold.test_view());
  } else {
    neighbors::KnnRegressorModel m;
    m.data.n_neighbors = k_max;
    neighbors::knn_regressor_fit(m, fold.train_view(), fold.y_train);
    s.neighbours = neighbors::knn_regressor_neighbours(m, fold.test_view());
  }
  return s;
}

uint64_t grid_k_max(const ParamGrid& grid) {
  const auto it = std::find(grid.names.begin(), grid.names.end(), "n_neighbors");
  if (it == grid.names.end()) return 10;
  std::optional<uint64_t> best;
  for (const std::string& t : grid.values[static_cast<size_t>(it - grid.names.begin())])
    if (const auto v = parse_unsigned_decimal(t)) best = std::max(best.value_or(0), *v);
  return best.value_or(10);
}

std::vector<FoldStats> search_fast_fold_eval(std::string_view name, const std::vector<CvFold>& folds,
                                             const ParamGrid& grid) {
  std::vector<FoldStats> out(folds.size());
  const bool linear = name == "Ridge" || name == "Lasso" || name == "ElasticNet" || name == "LinearRegression";
  const bool knn = name == "KNeighborsRegressor" || name == "KNeighborsClassifier";
  if (!linear && !knn) return out;
  const uint64_t k_max = knn ? grid_k_max(grid) : 0;
  // One fold after another: the Gram kernel and the neighbour queries use the pool themselves.
  for (size_t f = 0; f < folds.size(); ++f) {
    if (linear && !folds[f].labelled) out[f] = cv_fold_linear_stats(folds[f]);
    else if (knn) out[f] = cv_fold_neighbour_stats(folds[f], k_max);
  }
  return out;
}

}  // namespace zq::ml::model_selection
