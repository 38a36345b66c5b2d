// One self-contained copy of each fold's rows: target folds (f64 targets) for
// regressors, label folds (i32 labels) for the classifier names.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml::model_selection {

struct CvFold {
  std::vector<double> x_train, x_test;
  std::vector<double> y_train, y_test;          // target folds only
  std::vector<int32_t> labels_train, labels_test;  // label folds only
  uint64_t n_train = 0, n_test = 0, n_features = 0;
  bool labelled = false;  // a label fold

  linalg::MatrixView train_view() const { return {x_train.data(), n_train, n_features}; }
  linalg::MatrixView test_view() const { return {x_test.data(), n_test, n_features}; }
};

// The ten estimator names scored as classifiers (labels, stratified folds).
bool is_classifier_name(std::string_view name);

// Folds from index lists; an index outside x or y throws InputError.
std::vector<CvFold> cv_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                          std::span<const double> y, const std::vector<FoldIndices>& indices);
std::vector<CvFold> cv_label_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                                std::span<const int32_t> labels,
                                                const std::vector<FoldIndices>& indices);

std::vector<CvFold> cv_make_kfold_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                        std::span<const double> y, uint64_t n_splits, uint64_t seed);
std::vector<CvFold> cv_make_stratified_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                             std::span<const int32_t> labels, uint64_t n_splits, uint64_t seed);

// A copy keeping only the first min(r, n_train) training rows.
CvFold cv_fold_take_rows(const CvFold& fold, uint64_t r);

}  // namespace zq::ml::model_selection
