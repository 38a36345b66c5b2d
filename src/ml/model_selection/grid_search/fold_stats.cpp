#include "ml/model_selection/grid_search/fold_stats.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"
#include "ml/model_selection/split/split.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace zq::ml::model_selection {

namespace {

// Sums over one block of training rows: raw cross products, x·y, column sums,
// squares about the block's own column means and the target sum. A fold's
// statistics are the sums of its blocks, so folds that share rows share them.
struct RowBlockSums {
  uint64_t n = 0;
  std::vector<double> gram, xty, sum, m2;
  double ysum = 0.0;
};

// Everything but the Gram matrix, one block on one thread.
void row_block_vector_sums(const linalg::MatrixView& x, const double* y, RowBlockSums& b) {
  const size_t n = x.n_rows, d = x.n_cols;
  b.n = n;
  b.xty.assign(d, 0.0);
  b.sum.assign(d, 0.0);
  b.m2.assign(d, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double* row = x.row(i);
    for (size_t j = 0; j < d; ++j) {
      b.sum[j] += row[j];
      b.xty[j] += row[j] * y[i];
    }
    b.ysum += y[i];
  }
  if (n == 0) return;
  const double r = 1.0 / static_cast<double>(n);
  std::vector<double> mean(d);
  for (size_t j = 0; j < d; ++j) mean[j] = b.sum[j] * r;
  for (size_t i = 0; i < n; ++i) {
    const double* row = x.row(i);
    for (size_t j = 0; j < d; ++j) {
      const double c = row[j] - mean[j];
      b.m2[j] += c * c;
    }
  }
}

void row_block_gram(const linalg::MatrixView& x, RowBlockSums& b) {
  b.gram.assign(x.n_cols * x.n_cols, 0.0);
  linalg::linalg_gram_matrix(x, b.gram);
}

// The centred statistics of the rows of `parts` together. Squares about the
// joint mean come from each block's own (Chan's update), which keeps the
// two-pass accuracy; the cross products are centred as the fits centre them.
LinearFoldStats stats_from_blocks(std::span<const RowBlockSums* const> parts, uint64_t d) {
  LinearFoldStats s;
  s.n_features = d;
  for (const RowBlockSums* b : parts) s.n_train += b->n;
  if (d == 0) return s;
  const double nn = static_cast<double>(s.n_train);
  const double r = 1.0 / nn;
  s.gram.assign(d * d, 0.0);
  s.xty.assign(d, 0.0);
  s.x_mean.assign(d, 0.0);
  double ysum = 0.0;
  for (const RowBlockSums* b : parts) {
    for (size_t k = 0; k < d * d; ++k) s.gram[k] += b->gram[k];
    for (size_t j = 0; j < d; ++j) {
      s.xty[j] += b->xty[j];
      s.x_mean[j] += b->sum[j];
    }
    ysum += b->ysum;
  }
  for (double& m : s.x_mean) m *= r;
  s.y_mean = ysum * r;
  s.x_std.assign(d, 0.0);
  for (const RowBlockSums* b : parts) {
    if (b->n == 0) continue;
    const double nb = static_cast<double>(b->n), rb = 1.0 / nb;
    for (size_t j = 0; j < d; ++j) {
      const double shift = b->sum[j] * rb - s.x_mean[j];
      s.x_std[j] += b->m2[j] + nb * shift * shift;
    }
  }
  for (double& v : s.x_std) {
    v = std::sqrt(v * r);
    if (v < 1e-15) v = 1.0;
  }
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
  linalg::require_square_matrices(d, k + 3);
  std::vector<RowBlockSums> blocks(k);
  // Each Gram runs on the pool; the cheap vector sums one block a task.
  for (size_t g = 0; g < k; ++g) row_block_gram(folds[g].test_view(), blocks[g]);
  linalg::for_each_index(k, [&](size_t g) {
    row_block_vector_sums(folds[g].test_view(), folds[g].y_test.data(), blocks[g]);
  });
  std::vector<FoldStats> out(k);
  std::vector<const RowBlockSums*> parts;
  for (size_t f = 0; f < k; ++f) {
    parts.clear();
    for (size_t g = 0; g < k; ++g)
      if (g != f) parts.push_back(&blocks[g]);
    out[f] = stats_from_blocks(parts, d);
  }
  return out;
}

}  // namespace

LinearFoldStats cv_fold_linear_stats(const CvFold& fold) {
  const linalg::TwoPartRows rows = fold.train_rows();
  const uint64_t d = fold.n_features;
  linalg::require_square_matrices(d, 5);
  auto sums_of = [&](const linalg::MatrixView& part, const double* y) {
    RowBlockSums b;
    if (d != 0) row_block_gram(part, b);
    row_block_vector_sums(part, y, b);
    return b;
  };
  const RowBlockSums head = sums_of(rows.head, fold.y_train.data());
  if (rows.tail.n_rows == 0) {
    const RowBlockSums* one[] = {&head};
    return stats_from_blocks(one, d);
  }
  const RowBlockSums tail = sums_of(rows.tail, fold.y_train.data() + rows.head.n_rows);
  const RowBlockSums* both[] = {&head, &tail};
  return stats_from_blocks(both, d);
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
