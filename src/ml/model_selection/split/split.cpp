/*
 * Turns row counts, labels or group ids into train and test index lists, and copies the chosen
 * rows out. Fold counts are checked before they are used as divisors, so a bad one ends in an
 * InputError. The k-fold, stratified and train/test paths draw from a generator state started at
 * the seed, so adding, dropping or reordering draws changes the splits a seed gives; the group
 * path draws nothing. Gathering works on finished index lists and goes to the pool when the copy
 * is large.
 */
#include "ml/model_selection/split/split.hpp"

#include "ml/linalg/labels.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/random.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace zq::ml::model_selection {

uint64_t splitmix_draw(uint64_t& state) { return linalg::splitmix_step(state); }

std::vector<uint64_t> shuffle_indices_seeded(uint64_t n, uint64_t seed) {
  std::vector<uint64_t> p(n);
  for (uint64_t i = 0; i < n; ++i) p[i] = i;
  uint64_t state = seed;
  // j runs from n - 1 down to 1 and swaps with a position in 0..j, itself included: n = 3 draws
  // modulo 3, then modulo 2. For n of 0 or 1 the condition fails before any draw.
  for (uint64_t j = n; j-- > 1;) std::swap(p[j], p[splitmix_draw(state) % (j + 1)]);
  return p;
}

void require_fold_count(uint64_t n_splits, uint64_t n_rows, std::string_view name) {
  const std::string arg(name);
  if (n_splits < 2)
    throw InputError(arg + " must be at least 2 (got " + std::to_string(n_splits) +
                     "): every fold needs training rows and test rows");
  if (n_splits > n_rows)
    throw InputError(arg + " = " + std::to_string(n_splits) + " asks for more folds than there are rows (" +
                     std::to_string(n_rows) + "): every fold needs a test row");
}

void require_class_fold_count(uint64_t n_splits, uint64_t n_rows, uint64_t largest_class, std::string_view name) {
  require_fold_count(n_splits, n_rows, name);
  // Five rows in classes of 3 and 2 pass the row check with 4 folds, but dealing restarts at fold
  // 0 for each class, so the fourth fold would stay empty; this refuses that case.
  if (n_splits > largest_class)
    throw InputError(std::string(name) + " = " + std::to_string(n_splits) +
                     " asks for more stratified folds than the largest class has members (" +
                     std::to_string(largest_class) + "): every fold needs a test row");
}

uint64_t largest_list(const std::vector<std::vector<uint64_t>>& class_lists) {
  uint64_t largest = 0;
  for (const auto& list : class_lists) largest = std::max<uint64_t>(largest, list.size());
  return largest;
}

std::vector<FoldIndices> kfold_split_indices(uint64_t n, uint64_t n_splits, uint64_t seed, std::string_view name) {
  require_fold_count(n_splits, n, name);
  const std::vector<uint64_t> perm = shuffle_indices_seeded(n, seed);
  const uint64_t fold_size = n / n_splits;
  std::vector<FoldIndices> folds(n_splits);
  for (uint64_t i = 0; i < n_splits; ++i) {
    const uint64_t start = std::min(n, i * fold_size);
    // The last fold runs to n to absorb the remainder: 10 rows in 3 folds give test ranges [0,3),
    // [3,6) and [6,10) of the permutation. Training takes what lies before and after the range,
    // still in shuffled order.
    const uint64_t end = i + 1 == n_splits ? n : (i + 1) * fold_size;
    FoldIndices& f = folds[i];
    f.test.assign(perm.begin() + start, perm.begin() + end);
    f.train.reserve(n - (end - start));
    f.train.assign(perm.begin(), perm.begin() + start);
    f.train.insert(f.train.end(), perm.begin() + end, perm.end());
  }
  return folds;
}

std::vector<std::vector<uint64_t>> indices_by_class(std::span<const int32_t> classes,
                                                    std::span<const int32_t> labels) {
  // Class of every label first, so that each list is allocated once.
  std::vector<std::ptrdiff_t> cls(labels.size());
  std::vector<uint64_t> counts(classes.size(), 0);
  for (uint64_t i = 0; i < labels.size(); ++i) {
    cls[i] = linalg::class_index(classes, labels[i]);
    // A label absent from `classes` has a negative index; it is neither counted nor placed in a
    // list.
    if (cls[i] >= 0) ++counts[static_cast<size_t>(cls[i])];
  }
  std::vector<std::vector<uint64_t>> out(classes.size());
  for (size_t c = 0; c < classes.size(); ++c) out[c].reserve(counts[c]);
  for (uint64_t i = 0; i < labels.size(); ++i)
    if (cls[i] >= 0) out[static_cast<size_t>(cls[i])].push_back(i);
  return out;
}

std::vector<std::vector<uint64_t>> deal_round_robin(const std::vector<std::vector<uint64_t>>& class_lists,
                                                    uint64_t n_splits) {
  std::vector<std::vector<uint64_t>> tests(n_splits);
  uint64_t total = 0;
  for (const auto& list : class_lists) total += list.size();
  // Upper bound on a fold's size: a class of s rows gives a fold at most s / n_splits + 1 of them,
  // so no list reallocates while dealing.
  for (auto& t : tests) t.reserve(total / n_splits + class_lists.size());
  // Restarting at fold 0 per class favours the early folds: classes of 5 and 4 rows over 3 folds
  // deal 2,2,1 and 2,1,1, so the folds hold 4, 3 and 2 rows.
  for (const auto& list : class_lists)
    for (uint64_t c = 0; c < list.size(); ++c) tests[c % n_splits].push_back(list[c]);
  return tests;
}

std::vector<FoldIndices> stratified_kfold_split_indices(std::span<const int32_t> labels, uint64_t n_splits,
                                                        uint64_t seed, std::string_view name) {
  require_fold_count(n_splits, labels.size(), name);
  auto buckets = indices_by_class(linalg::unique_sorted_labels(labels), labels);
  require_class_fold_count(n_splits, labels.size(), largest_list(buckets), name);
  // One state serves all classes, so the shuffle of a class depends on the sizes of the classes
  // before it. The buckets must stay in ascending class order for a seed to repeat its folds.
  uint64_t state = seed;
  for (auto& list : buckets)
    for (uint64_t m = list.size(); m >= 2; --m) std::swap(list[m - 1], list[splitmix_draw(state) % m]);
  const auto tests = deal_round_robin(buckets, n_splits);
  std::vector<FoldIndices> folds(n_splits);
  for (uint64_t i = 0; i < n_splits; ++i) {
    folds[i].test = tests[i];
    folds[i].train.reserve(labels.size() - tests[i].size());
    // Training rows are the other folds' test lists joined in fold order, so they are not in
    // ascending row order.
    for (uint64_t j = 0; j < n_splits; ++j)
      if (j != i) folds[i].train.insert(folds[i].train.end(), tests[j].begin(), tests[j].end());
  }
  return folds;
}

std::vector<FoldIndices> group_kfold_split_indices(std::span<const int32_t> groups, uint64_t n_splits) {
  std::map<int32_t, uint64_t> counts;
  for (int32_t g : groups) ++counts[g];
  if (n_splits < 2)
    throw InputError("n_splits must be at least 2 (got " + std::to_string(n_splits) +
                     "): every fold needs training rows and test rows");
  if (counts.size() < 2)
    throw InputError("groups must hold at least two distinct groups (got " + std::to_string(counts.size()) +
                     "): every fold needs training rows and test rows");
  std::vector<std::pair<int32_t, uint64_t>> pairs(counts.begin(), counts.end());
  // Largest groups are placed first, which lets the small ones even out the totals. The map yields
  // ascending ids and the sort is stable, so groups of equal size keep id order and the result is
  // deterministic.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // With more splits than groups the fold count drops to the number of groups, since a group is
  // never divided.
  const uint64_t folds_n = std::min<uint64_t>(std::max<uint64_t>(n_splits, 1), std::max<uint64_t>(pairs.size(), 1));
  std::vector<uint64_t> totals(folds_n, 0);
  std::map<int32_t, uint64_t> fold_of;
  for (const auto& [group, count] : pairs) {
    // The first fold with the smallest total takes the group: sizes 5, 4, 3, 2 over two folds go
    // to folds 0, 1, 1, 0 and total 7 each. Empty folds total 0, so each receives a group before
    // any gets a second.
    const auto least = std::min_element(totals.begin(), totals.end());
    *least += count;
    fold_of[group] = static_cast<uint64_t>(least - totals.begin());
  }
  std::vector<FoldIndices> folds(folds_n);
  for (uint64_t i = 0; i < groups.size(); ++i) {
    const uint64_t f = fold_of[groups[i]];
    // Walking the rows in order leaves both lists of each fold ascending.
    for (uint64_t k = 0; k < folds_n; ++k) (k == f ? folds[k].test : folds[k].train).push_back(i);
  }
  return folds;
}

std::vector<double> gather_rows(std::span<const double> x, uint64_t n_cols, std::span<const uint64_t> indices) {
  const size_t n = indices.size();
  std::vector<double> rows(n * n_cols);
  // Each call writes only its own output row, so calls can run in any order or at once.
  const auto copy_row = [&](size_t i) {
    std::copy_n(x.begin() + static_cast<std::ptrdiff_t>(indices[i] * n_cols), n_cols,
                rows.begin() + static_cast<std::ptrdiff_t>(i * n_cols));
  };
  if (n * n_cols <= kParallelGatherValues) {
    for (size_t i = 0; i < n; ++i) copy_row(i);
  } else {
    linalg::for_each_index(n, copy_row);
  }
  return rows;
}

GatheredRows gather_rows_by_index(std::span<const double> x, uint64_t n_cols, std::span<const uint64_t> indices,
                                  std::span<const double> y) {
  // All indices are checked before any copying. Comparing with the number of whole rows in x
  // avoids an overflow in idx * n_cols, and the n_cols test avoids dividing by zero.
  for (uint64_t idx : indices)
    if (idx >= y.size() || (n_cols > 0 && idx >= x.size() / n_cols)) throw InputError("row index out of range");
  GatheredRows out;
  gather_rows_into<double>(x, n_cols, indices, y, out.rows, out.targets);
  return out;
}

namespace {

// round(v) halves away from zero, saturated into an unsigned count.
uint64_t saturating_count(double v) {
  const double r = std::round(v);
  // Written as a negated comparison so that NaN also gives 0.
  if (!(r > 0.0)) return 0;
  // The bound is 2^64, the first double too large for the cast; converting it or anything above
  // would be undefined.
  if (r >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(r);
}

}  // namespace

SplitOrder train_test_split_order(uint64_t n_rows, uint64_t n_targets, double test_size, uint64_t seed) {
  if (n_rows == 0) throw InputError("train_test_split needs at least one row");
  if (n_targets < n_rows)
    throw InputError("y holds " + std::to_string(n_targets) + " targets for " + std::to_string(n_rows) +
                     " rows of x: train_test_split needs one for every row");
  SplitOrder out{shuffle_indices_seeded(n_rows, seed), 0};
  const uint64_t t = saturating_count(static_cast<double>(n_rows) * (1.0 - test_size));
  // Keeps a row on each side when there are two or more: 10 rows at test_size 0.25 round 7.5 up to
  // 8 for training, and test_size 1 still trains on one. A single row goes to the test side, as
  // n_rows - 1 is 0.
  out.n_train = std::min(std::max<uint64_t>(t, 1), n_rows - 1);
  return out;
}

SplitRows train_test_split_rows(std::span<const double> x, uint64_t n_rows, uint64_t n_cols,
                                std::span<const double> y, double test_size, uint64_t seed) {
  // `order` must outlive both gathers, because train() and test() are views into its vector.
  const SplitOrder order = train_test_split_order(n_rows, y.size(), test_size, seed);
  GatheredRows train = gather_rows_by_index(x, n_cols, order.train(), y);
  GatheredRows test = gather_rows_by_index(x, n_cols, order.test(), y);
  return SplitRows{std::move(train.rows), std::move(test.rows), std::move(train.targets), std::move(test.targets)};
}

}  // namespace zq::ml::model_selection
