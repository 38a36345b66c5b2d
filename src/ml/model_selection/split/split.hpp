// Index-level fold splitting and the row-level train/test split. Plain
// functions over counts and index lists, deterministic for a given seed.
#pragma once

#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml::model_selection {

// One fold: training and held-out sample positions, in the order callers gather them.
struct FoldIndices {
  std::vector<uint64_t> train;
  std::vector<uint64_t> test;
};

struct SplitRows {
  std::vector<double> x_train;
  std::vector<double> x_test;
  std::vector<double> y_train;
  std::vector<double> y_test;
};

// The splitters' generator: a SplitMix step whose mixed output is carried as the state.
uint64_t splitmix_draw(uint64_t& state);

// Fisher-Yates from the back with `splitmix_draw` seeded by `seed`.
std::vector<uint64_t> shuffle_indices_seeded(uint64_t n, uint64_t seed);

// Every fold must hold test rows and training rows. Refuses, with an
// InputError naming the argument `name` gave the count, fewer than two folds
// or more folds than rows.
void require_fold_count(uint64_t n_splits, uint64_t n_rows, std::string_view name);
// As require_fold_count for folds dealt class by class: also no more folds
// than the largest class has members (a fold past it would hold no row).
void require_class_fold_count(uint64_t n_splits, uint64_t n_rows, uint64_t largest_class, std::string_view name);
uint64_t largest_list(const std::vector<std::vector<uint64_t>>& class_lists);

// Always shuffled; the last fold takes the remainder. A fold count that
// would leave a fold empty throws InputError (require_fold_count).
std::vector<FoldIndices> kfold_split_indices(uint64_t n, uint64_t n_splits, uint64_t seed,
                                             std::string_view name = "n_splits");

// Each class shuffled (one generator carried across classes) and dealt
// round-robin; the count checked by require_class_fold_count.
std::vector<FoldIndices> stratified_kfold_split_indices(std::span<const int32_t> labels, uint64_t n_splits,
                                                        uint64_t seed, std::string_view name = "n_splits");

// Groups kept whole, folds balanced by sample count; min(n_splits, groups)
// folds. Fewer than two folds or fewer than two groups throw InputError.
std::vector<FoldIndices> group_kfold_split_indices(std::span<const int32_t> groups, uint64_t n_splits);

// For each class of an ascending class list, the ascending positions in
// `labels` holding it.
std::vector<std::vector<uint64_t>> indices_by_class(std::span<const int32_t> classes,
                                                    std::span<const int32_t> labels);

// Deals each class list round-robin over n_splits test lists (counter restarting per class).
std::vector<std::vector<uint64_t>> deal_round_robin(const std::vector<std::vector<uint64_t>>& class_lists,
                                                    uint64_t n_splits);

// The rows of a shuffled split: the seeded permutation of the rows, its
// first n_train entries for training and the rest for testing. No rows, or
// fewer targets than rows, throw InputError.
struct SplitOrder {
  std::vector<uint64_t> order;
  uint64_t n_train = 0;
  std::span<const uint64_t> train() const { return std::span(order).first(n_train); }
  std::span<const uint64_t> test() const { return std::span(order).subspan(n_train); }
};
SplitOrder train_test_split_order(uint64_t n_rows, uint64_t n_targets, double test_size, uint64_t seed);

// Shuffled split of rows and float targets (train_test_split_order's rules).
SplitRows train_test_split_rows(std::span<const double> x, uint64_t n_rows, uint64_t n_cols,
                                std::span<const double> y, double test_size, uint64_t seed);

struct GatheredRows {
  std::vector<double> rows;
  std::vector<double> targets;
};

// Above this many values a gather copies on the pool.
inline constexpr size_t kParallelGatherValues = 200000;

// Row indices[i] of x to row i, the indices checked by the caller.
std::vector<double> gather_rows(std::span<const double> x, uint64_t n_cols, std::span<const uint64_t> indices);

// Row indices[i] of x to row i and y[indices[i]] to entry i, the indices
// checked by the caller.
template <class T>
void gather_rows_into(std::span<const double> x, uint64_t n_cols, std::span<const uint64_t> indices,
                      std::span<const T> y, std::vector<double>& rows, std::vector<T>& values) {
  const size_t n = indices.size();
  rows = gather_rows(x, n_cols, indices);
  values.resize(n);
  const auto copy_value = [&](size_t i) { values[i] = y[indices[i]]; };
  if (n * n_cols <= kParallelGatherValues) {
    for (size_t i = 0; i < n; ++i) copy_value(i);
  } else {
    linalg::for_each_index(n, copy_value);
  }
}

// As gather_rows_into, refusing an index outside x or y.
GatheredRows gather_rows_by_index(std::span<const double> x, uint64_t n_cols, std::span<const uint64_t> indices,
                                  std::span<const double> y);

}  // namespace zq::ml::model_selection
