#include "ml/model_selection/grid_search/fold_stats.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/cross_products.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"
#include "ml/model_selection/split/split.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace zq::ml::model_selection {

namespace {

// The cross products of one part of the training rows with their targets as
// one more column: centred about the part's own mean, so parts merge by
// Chan's update (see ml/linalg/cross_products.hpp) and folds that share rows
// share their products.
linalg::CrossProducts part_products(const linalg::MatrixView& x, const double* y, const std::vector<double>& scale) {
  return linalg::cross_products(x, {y, 1, x.n_rows}, true, scale);
}

// The parts' products, with one set of scales for all when some column's
// range calls for it (every part must be scaled alike to merge).
template <class Part>
std::vector<linalg::CrossProducts> parts_in_range(std::size_t count, Part&& part) {
  std::vector<linalg::CrossProducts> parts;
  for (std::size_t g = 0; g < count; ++g) parts.push_back(part(g, std::vector<double>{}));
  linalg::CrossProducts all = parts[0];
  for (std::size_t g = 1; g < count; ++g) linalg::merge_cross_products(all, parts[g]);
  if (linalg::ranges_in_bounds(all)) return parts;
  const std::vector<double> scale = linalg::range_scales(all, false);
  for (std::size_t g = 0; g < count; ++g) parts[g] = part(g, scale);
  return parts;
}

// The statistics of the merged products of a fold's training rows.
LinearFoldStats stats_from_products(linalg::CrossProducts c, uint64_t d) {
  LinearFoldStats s;
  s.n_features = d;
  s.n_train = c.rows;
  s.y_mean = c.mean[d];
  s.x_mean.assign(c.mean.begin(), c.mean.begin() + static_cast<std::ptrdiff_t>(d));
  const std::size_t w = d + 1;
  const double r = 1.0 / static_cast<double>(c.rows);
  s.gram.resize(d * d);
  s.xty.resize(d);
  s.x_std.resize(d);
  for (size_t k = 0; k < d; ++k) {
    for (size_t l = 0; l < d; ++l) s.gram[k * d + l] = c.gram[k * w + l] / (c.scale[k] * c.scale[l]);
    s.xty[k] = c.gram[k * w + d] / (c.scale[k] * c.scale[d]);
    // No floor: only a column of equal values (centred to exact zeros) drops out.
    const double sd = std::sqrt(c.gram[k * w + k] * r) / c.scale[k];
    s.x_std[k] = (c.low[k] == c.high[k] || !(sd > 0.0) || !std::isfinite(sd)) ? 1.0 : sd;
  }
  s.yy = c.gram[d * w + d] / (c.scale[d] * c.scale[d]);
  s.gram_std.resize(d * d);
  s.xty_std.resize(d);
  s.gram_std_diag.resize(d);
  for (size_t k = 0; k < d; ++k) {
    for (size_t l = 0; l < d; ++l) s.gram_std[k * d + l] = s.gram[k * d + l] / (s.x_std[k] * s.x_std[l]);
    s.xty_std[k] = s.xty[k] / s.x_std[k];
    s.gram_std_diag[k] = s.gram_std[k * d + k];
  }
  s.products = std::move(c);
  return s;
}

// True when the folds' test rows are consecutive blocks of one shared
// matrix in fold order and each fold trains on all the others: the k-fold
// lists as the splitters make them.
bool folds_are_blocks_of_one_matrix(const std::vector<CvFold>& folds) {
  if (folds.empty() || folds[0].train_copied()) return false;
  uint64_t at = 0;
  for (const CvFold& f : folds) {
    if (f.shared_rows != folds[0].shared_rows || f.shared_head != at) return false;
    at = f.shared_tail;
  }
  if (at != folds[0].shared_rows->n_rows) return false;
  for (const CvFold& f : folds)
    if (f.n_train + f.n_test != at) return false;
  return true;
}

// Every fold's statistics from one pass over the shared rows: block g holds
// fold g's test rows, and fold f's training rows are the other blocks.
std::vector<FoldStats> linear_stats_by_blocks(const std::vector<CvFold>& folds) {
  const size_t k = folds.size();
  const uint64_t d = folds[0].n_features;
  linalg::require_square_matrices(d + 1, k + 3);
  const std::vector<linalg::CrossProducts> blocks = parts_in_range(k, [&](size_t g, const std::vector<double>& scale) {
    return part_products(folds[g].test_view(), folds[g].y_test.data(), scale);
  });
  std::vector<FoldStats> out(k);
  for (size_t f = 0; f < k; ++f) {
    sys::check_interrupt();
    std::optional<linalg::CrossProducts> train;
    for (size_t g = 0; g < k; ++g) {
      if (g == f) continue;
      if (!train) train = blocks[g];
      else linalg::merge_cross_products(*train, blocks[g]);
    }
    out[f] = stats_from_products(std::move(*train), d);
  }
  return out;
}

}  // namespace

LinearFoldStats cv_fold_linear_stats(const CvFold& fold) {
  const linalg::TwoPartRows rows = fold.train_rows();
  const uint64_t d = fold.n_features;
  linalg::require_square_matrices(d + 1, 5);
  const bool two = rows.tail.n_rows != 0;
  std::vector<linalg::CrossProducts> parts = parts_in_range(two ? 2 : 1, [&](size_t g, const std::vector<double>& scale) {
    return g == 0 ? part_products(rows.head, fold.y_train.data(), scale)
                  : part_products(rows.tail, fold.y_train.data() + rows.head.n_rows, scale);
  });
  if (two) linalg::merge_cross_products(parts[0], parts[1]);
  return stats_from_products(std::move(parts[0]), d);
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
  if (it == grid.names.end()) {
    // Every candidate then takes the base's k.
    const std::optional<size_t> row = grid.base.find("n_neighbors");
    return std::max<uint64_t>(row ? std::get<uint64_t>(grid.base.at(*row)) : 10, 10);
  }
  uint64_t best = 0;
  for (const ParamValue& v : grid.values[static_cast<size_t>(it - grid.names.begin())])
    if (const auto* k = std::get_if<uint64_t>(&v)) best = std::max(best, *k);
  return best;
}

std::vector<FoldStats> search_fast_fold_eval(const ParamGrid& grid, const std::vector<CvFold>& folds) {
  std::vector<FoldStats> out(folds.size());
  const FoldShortcut shortcut = grid.shape->folds->shortcut;
  const bool linear = shortcut == FoldShortcut::LeastSquares || shortcut == FoldShortcut::CoordinateDescent;
  const bool knn = shortcut == FoldShortcut::NeighbourRegression || shortcut == FoldShortcut::NeighbourVote;
  if (!linear && !knn) return out;
  const uint64_t k_max = knn ? grid_k_max(grid) : 0;
  if (linear && folds_are_blocks_of_one_matrix(folds) && !folds[0].labelled) return linear_stats_by_blocks(folds);
  // One fold after another: the Gram kernel and the neighbour queries use the pool themselves.
  for (size_t f = 0; f < folds.size(); ++f) {
    sys::check_interrupt();
    if (linear && !folds[f].labelled) out[f] = cv_fold_linear_stats(folds[f]);
    else if (knn) out[f] = cv_fold_neighbour_stats(folds[f], k_max);
  }
  return out;
}

}  // namespace zq::ml::model_selection
