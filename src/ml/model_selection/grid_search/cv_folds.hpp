// The rows of each fold: target folds (f64 targets) for regressors, label
// folds (i32 labels) for the classifier names; each fold a copy of its own,
// or, for logistic regression, ranges of one matrix the folds share.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/params/fold_fit.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml::model_selection {

// Training rows of a fold as a copy of their own, or (for a solver that reads
// rows in two parts) as the rows before and after the fold's test rows in one
// matrix of every fold's test rows, shared by the folds of one list.
enum class TrainRows { Copied, Shared };

// Every fold's test rows in fold order, row-major, written once when the
// folds are made and then only read.
struct SharedFoldRows {
  std::unique_ptr<double[]> values;
  uint64_t n_rows = 0;
};

struct CvFold {
  std::vector<double> x_train, x_test;  // both empty when the rows are shared
  std::vector<double> y_train, y_test;          // target folds only
  std::vector<int32_t> labels_train, labels_test;  // label folds only
  uint64_t n_train = 0, n_test = 0, n_features = 0;
  bool labelled = false;  // a label fold
  // Set when the rows are shared: the test rows are [head, tail) of them,
  // the training rows [0, head) and then [tail, end).
  std::shared_ptr<const SharedFoldRows> shared_rows;
  uint64_t shared_head = 0, shared_tail = 0;

  bool train_copied() const { return shared_rows == nullptr; }
  // The copied training rows; a fold whose rows are shared has none (logic_error).
  linalg::MatrixView train_view() const;
  // The training rows either way, in training-list order.
  linalg::TwoPartRows train_rows() const;
  linalg::MatrixView test_view() const;
};

// How the folds of an estimator keep their training rows: shared where the
// paths that score it read rows in two parts or by fold blocks (logistic
// regression; the linear regressors' fold statistics under their own score).
// A generic fit on shared rows copies them first (`contiguous_train`).
TrainRows train_rows_for(const ClassShape& shape, std::string_view scoring);

// Folds from index lists; an index outside x or y throws InputError.
// Shared training rows need each fold's training list to be the other folds'
// test lists in fold order (as the splitters make them); a fold whose list is
// not gets its own copy.
std::vector<CvFold> cv_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                          std::span<const double> y, const std::vector<FoldIndices>& indices,
                                          TrainRows storage = TrainRows::Copied);
std::vector<CvFold> cv_label_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                                std::span<const int32_t> labels,
                                                const std::vector<FoldIndices>& indices,
                                                TrainRows storage = TrainRows::Copied);

// Both refuse a fold count that leaves a fold without test or training rows,
// naming the argument "cv".
std::vector<CvFold> cv_make_kfold_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                        std::span<const double> y, uint64_t n_splits, uint64_t seed,
                                        TrainRows storage = TrainRows::Copied);
std::vector<CvFold> cv_make_stratified_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                             std::span<const int32_t> labels, uint64_t n_splits, uint64_t seed,
                                             TrainRows storage = TrainRows::Copied);

// The training rows in one piece: a view of the fold's own copy, or of one
// made here when the fold's rows are shared.
struct ContiguousTrain {
  std::vector<double> owned;
  linalg::MatrixView view;
};
ContiguousTrain contiguous_train(const CvFold& fold);

// A copy keeping only the first min(r, n_train) training rows, copied.
CvFold cv_fold_take_rows(const CvFold& fold, uint64_t r);

}  // namespace zq::ml::model_selection
