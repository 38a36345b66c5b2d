// The k-nearest-neighbour models: fit keeps a copy of the training rows
// (and a KdTree over them for many rows of few features); every query finds
// each row's n_neighbors nearest training rows, by the tree or by a scan of
// all rows, and forms values, votes, class shares or sorted neighbour lists.
// Queries run serially below 64 rows and on the pool from there, gathered in
// row order, so the answers never depend on the thread count.
#pragma once
#include "ml/linalg/matrix.hpp"
#include "ml/neighbors/kdtree.hpp"
#include "ml/neighbors/scan_bounds.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::ml::neighbors {

// The tree is built from this many rows on, for at most kTreeMaxFeatures.
inline constexpr std::size_t kTreeMinRows = 5000;
inline constexpr std::size_t kTreeMaxFeatures = 12;
// Queries of fewer rows stay on the calling thread.
inline constexpr std::size_t kSerialQueryRows = 64;

// What both models keep for the search.
struct KnnData {
  std::vector<double> values;  // n_samples rows of n_features, row-major
  std::optional<KdTree> tree;
  ScanBounds bounds;  // for the scan of models without a tree
  std::uint64_t n_neighbors = 5;
  std::uint64_t n_samples = 0;
  std::uint64_t n_features = 0;
  bool distance_weights = false;
};

struct KnnRegressorModel {
  KnnData data;
  std::vector<double> targets;
};

struct KnnClassifierModel {
  KnnData data;
  std::vector<std::int32_t> labels;
  std::vector<std::uint32_t> class_positions;  // per training row, its label's place in classes
  std::vector<std::int32_t> classes;           // distinct labels, ascending
};

// One entry of a neighbour list: squared distance and training row.
struct NeighbourEntry {
  double dist2;
  std::uint64_t row;
};
using NeighbourLists = std::vector<std::vector<NeighbourEntry>>;

// Refuse (InputError, model unchanged) fewer targets or labels than rows, a
// NaN in X and more than 2^32 - 1 rows; the fits make the same checks unless
// told the caller made them already (`inputs_checked`).
void knn_require_fit_inputs(const linalg::MatrixView& x, std::size_t n_targets);
void knn_regressor_fit(KnnRegressorModel& model, const linalg::MatrixView& x, std::span<const double> targets,
                       bool inputs_checked = false);
void knn_classifier_fit(KnnClassifierModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels,
                        bool inputs_checked = false);

// Every query refuses (InputError) n_neighbors 0 and, on a fitted model, a
// column count other than the fit's. With more neighbours asked than
// training rows every row is a neighbour and means and shares divide by the
// number found.
std::vector<double> knn_regressor_predict(const KnnRegressorModel& model, const linalg::MatrixView& x);
// Ties in the vote go to the smaller label. A model without classes refuses rows.
std::vector<std::int32_t> knn_classifier_predict(const KnnClassifierModel& model, const linalg::MatrixView& x);
// Row-major n_rows x n_classes, columns in ascending label order.
std::vector<double> knn_classifier_predict_proba(const KnnClassifierModel& model, const linalg::MatrixView& x);
// Per query row, its min(n_neighbors, n_samples) nearest training rows,
// ascending by squared distance (stable; NaN last).
NeighbourLists knn_regressor_neighbours(const KnnRegressorModel& model, const linalg::MatrixView& x);
NeighbourLists knn_classifier_neighbours(const KnnClassifierModel& model, const linalg::MatrixView& x);

// 1 / max(distance, 1e-10); a NaN distance weighs 1e10.
double knn_distance_weight(double dist2);

}  // namespace zq::ml::neighbors
