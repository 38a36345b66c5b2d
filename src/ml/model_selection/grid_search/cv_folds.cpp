/*
 * Builds the cross-validation folds from index lists and hands out their rows as views. The k-fold
 * and stratified makers produce the lists, and one template then checks the indices, gathers every
 * fold's test rows and finally assembles the training rows out of the other folds' test rows. A
 * fold either owns its copies or points at two ranges of a matrix shared by the list; whether the
 * shared pointer is set tells the two apart, and the view methods branch on it. The helpers at the
 * end turn either kind into contiguous training rows.
 */
#include "ml/model_selection/grid_search/cv_folds.hpp"

#include "ml/linalg/parallel.hpp"
#include "ml/model_selection/grid_search/candidate_score.hpp"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace zq::ml::model_selection {

// The logistic solver shares rows under every scoring name, the linear shortcuts only under a
// default one. A shape without fold settings counts as having no shortcut and gets copies.
TrainRows train_rows_for(const ClassShape& shape, std::string_view scoring) {
  const FoldShortcut shortcut = shape.folds != nullptr ? shape.folds->shortcut : FoldShortcut::None;
  if (shortcut == FoldShortcut::LogisticSolver) return TrainRows::Shared;
  const bool linear = shortcut == FoldShortcut::LeastSquares || shortcut == FoldShortcut::CoordinateDescent;
  return linear && is_default_scoring(scoring) ? TrainRows::Shared : TrainRows::Copied;
}

namespace {

void check_indices(uint64_t n_rows, size_t n_y, std::span<const uint64_t> idx) {
  // Both bounds are tested because callers that pass index lists directly have not had the lengths
  // of x and y compared.
  for (uint64_t i : idx)
    if (i >= n_rows || i >= n_y) throw InputError("a fold index is outside x or y (different lengths?)");
}

// True when fold f's training list is the other folds' test lists one after
// another in fold order, as the k-fold and stratified splitters make it.
bool train_is_other_tests(const std::vector<FoldIndices>& indices, size_t f) {
  // With test lists {0,1}, {2,3}, {4,5}, fold 1 matches on {0,1,4,5} but not on {4,5,0,1}: the
  // same rows in another order are refused, since the targets are joined in fold order.
  const std::vector<uint64_t>& train = indices[f].train;
  size_t at = 0;
  for (size_t g = 0; g < indices.size(); ++g) {
    if (g == f) continue;
    const std::vector<uint64_t>& test = indices[g].test;
    // `at` never passes train.size(), so the subtraction cannot wrap, and testing the length first
    // keeps std::equal inside the training list.
    if (test.size() > train.size() - at || !std::equal(test.begin(), test.end(), train.begin() + at)) return false;
    at += test.size();
  }
  // Training rows left over after the last test list also make the match fail.
  return at == train.size();
}

// One body for both kinds of fold, with T choosing the label or the target vectors. The order of
// the phases matters: all indices are checked before any row is read, and every fold's test part
// is complete before the training loop, which reads the test parts of other folds.
template <class T>
std::vector<CvFold> folds_from(std::span<const double> x, uint64_t n_rows, uint64_t d, std::span<const T> y,
                               const std::vector<FoldIndices>& indices, TrainRows storage) {
  constexpr bool kLabels = std::is_same_v<T, int32_t>;
  for (const FoldIndices& f : indices) {
    check_indices(n_rows, y.size(), f.train);
    check_indices(n_rows, y.size(), f.test);
  }
  std::vector<CvFold> folds(indices.size());
  auto train_of = [](CvFold& c) -> std::vector<T>& { if constexpr (kLabels) return c.labels_train; else return c.y_train; };
  auto test_of = [](CvFold& c) -> std::vector<T>& { if constexpr (kLabels) return c.labels_test; else return c.y_test; };
  for (size_t f = 0; f < indices.size(); ++f) {
    CvFold& c = folds[f];
    c.n_train = indices[f].train.size();
    c.n_test = indices[f].test.size();
    c.n_features = d;
    c.labelled = kLabels;
  }
  // Shared: every fold's test rows in fold order, gathered once (each page
  // first written by the worker that fills it); a fold's test rows are then
  // one range of them, its training rows the rest.
  std::shared_ptr<SharedFoldRows> shared;
  // Row at which each fold's test rows start in the shared matrix: test sizes 3, 2 and 4 give 0, 3
  // and 5.
  std::vector<uint64_t> first_test(indices.size(), 0);
  if (storage == TrainRows::Shared) {
    std::vector<uint64_t> order;
    for (size_t f = 0; f < indices.size(); ++f) {
      first_test[f] = order.size();
      order.insert(order.end(), indices[f].test.begin(), indices[f].test.end());
    }
    shared = std::make_shared<SharedFoldRows>();
    shared->n_rows = order.size();
    // new double[] leaves the values unset, so the loop below has to write all order.size() * d of
    // them.
    shared->values.reset(new double[order.size() * d]);
    double* rows = shared->values.get();
    linalg::for_each_index(order.size(), [&](size_t i) {
      std::copy_n(x.begin() + static_cast<std::ptrdiff_t>(order[i] * d), d, rows + i * d);
    });
    for (size_t f = 0; f < indices.size(); ++f) {
      // Targets are kept per fold even when rows are shared; only the feature rows live in the
      // common matrix.
      std::vector<T>& test = test_of(folds[f]);
      test.reserve(indices[f].test.size());
      for (uint64_t i : indices[f].test) test.push_back(y[i]);
    }
  } else {
    for (size_t f = 0; f < indices.size(); ++f) gather_rows_into<T>(x, d, indices[f].test, y, folds[f].x_test, test_of(folds[f]));
  }
  // The training rows of a fold are mostly the other folds' test rows in
  // order: shared, or copied block by block from those (sequential reads, no
  // zero fill) instead of row by row from x. Any other training list is
  // gathered.
  linalg::for_each_index(folds.size(), [&](size_t f) {
    // Iterations may run at the same time, so each writes to its own fold only. What it reads from
    // other folds, their test rows and targets, was finished before the loop.
    CvFold& c = folds[f];
    if (!train_is_other_tests(indices, f)) {
      if (shared) {  // a fold of its own: test rows copied out as well
        const double* test = shared->values.get() + first_test[f] * d;
        // test_view() reads x_test whenever shared_rows is unset, as it stays for this fold.
        // Writing x_test here does not disturb the other iterations, which read it only when there
        // is no shared matrix.
        c.x_test.assign(test, test + c.n_test * d);
      }
      gather_rows_into<T>(x, d, indices[f].train, y, c.x_train, train_of(c));
      return;
    }
    if (shared) {
      c.shared_rows = shared;
      // For test sizes 3, 2 and 4, fold 1 gets head 3 and tail 5: it trains on rows 0 to 2 and 5
      // to 8.
      c.shared_head = first_test[f];
      c.shared_tail = first_test[f] + c.n_test;
    } else {
      c.x_train.reserve(c.n_train * d);
    }
    train_of(c).reserve(c.n_train);
    // Targets are appended in the same fold order as the rows, so target i belongs to training row
    // i in both storage modes.
    for (size_t g = 0; g < folds.size(); ++g) {
      if (g == f) continue;
      if (!shared) c.x_train.insert(c.x_train.end(), folds[g].x_test.begin(), folds[g].x_test.end());
      const std::vector<T>& part = test_of(folds[g]);
      train_of(c).insert(train_of(c).end(), part.begin(), part.end());
    }
  });
  return folds;
}

}  // namespace

linalg::MatrixView CvFold::train_view() const {
  if (!train_copied()) throw std::logic_error("this fold's training rows are shared, not copied");
  return {x_train.data(), n_train, n_features};
}

linalg::TwoPartRows CvFold::train_rows() const {
  if (train_copied()) return train_view();
  const double* base = shared_rows->values.get();
  // The matrix holds n_train + n_test rows, so n_train - shared_head is what follows the tail:
  // with 7 training rows and head 3, 4 rows from row 5 on.
  return {linalg::MatrixView{base, shared_head, n_features},
          linalg::MatrixView{base + shared_tail * n_features, n_train - shared_head, n_features}};
}

linalg::MatrixView CvFold::test_view() const {
  if (train_copied()) return {x_test.data(), n_test, n_features};
  return {shared_rows->values.get() + shared_head * n_features, n_test, n_features};
}

std::vector<CvFold> cv_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                          std::span<const double> y, const std::vector<FoldIndices>& indices,
                                          TrainRows storage) {
  return folds_from<double>(x, n_rows, n_features, y, indices, storage);
}

std::vector<CvFold> cv_label_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                                std::span<const int32_t> labels,
                                                const std::vector<FoldIndices>& indices, TrainRows storage) {
  return folds_from<int32_t>(x, n_rows, n_features, labels, indices, storage);
}

std::vector<CvFold> cv_make_kfold_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                        std::span<const double> y, uint64_t n_splits, uint64_t seed,
                                        TrainRows storage) {
  // Compared here because index checks alone would accept a y longer than x.
  if (y.size() != n_rows) throw InputError("x and y have different lengths");
  return cv_folds_from_indices(x, n_rows, n_features, y, kfold_split_indices(n_rows, n_splits, seed, "cv"), storage);
}

std::vector<CvFold> cv_make_stratified_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                             std::span<const int32_t> labels, uint64_t n_splits, uint64_t seed,
                                             TrainRows storage) {
  if (labels.size() != n_rows) throw InputError("x and y have different lengths");
  return cv_label_folds_from_indices(x, n_rows, n_features, labels,
                                     stratified_kfold_split_indices(labels, n_splits, seed, "cv"), storage);
}

namespace {

// The first `keep` training rows in one piece, read across the two parts.
std::vector<double> leading_train_rows(const CvFold& fold, uint64_t keep) {
  const linalg::TwoPartRows rows = fold.train_rows();
  // With 3 rows in the head, keep = 5 takes 3 from it and 2 from the tail, while keep = 2 takes
  // none from the tail. `keep` must not exceed the fold's training rows.
  const uint64_t from_head = std::min<uint64_t>(keep, rows.head.n_rows);
  std::vector<double> out;
  out.reserve(keep * fold.n_features);
  out.insert(out.end(), rows.head.values, rows.head.values + from_head * fold.n_features);
  out.insert(out.end(), rows.tail.values, rows.tail.values + (keep - from_head) * fold.n_features);
  return out;
}

}  // namespace

ContiguousTrain contiguous_train(const CvFold& fold) {
  ContiguousTrain out;
  if (fold.train_copied()) {
    // This view borrows the fold's own storage, so the fold must outlive the result.
    out.view = fold.train_view();
    return out;
  }
  out.owned = leading_train_rows(fold, fold.n_train);
  // Set only after `owned` is filled, because it points into that buffer. Moving the result keeps
  // the pointer valid; a copy would still view the buffer of the original.
  out.view = {out.owned.data(), fold.n_train, fold.n_features};
  return out;
}

// The result is always a copied fold: shared_rows stays unset, which is why the test rows are
// copied too, even from a shared fold.
CvFold cv_fold_take_rows(const CvFold& fold, uint64_t r) {
  const uint64_t keep = std::min(r, fold.n_train);
  CvFold out;
  out.x_train = leading_train_rows(fold, keep);
  // A fold fills either targets or labels; the empty test keeps begin() + keep from running past
  // the vector that is not in use.
  if (!fold.y_train.empty()) out.y_train.assign(fold.y_train.begin(), fold.y_train.begin() + static_cast<std::ptrdiff_t>(keep));
  if (!fold.labels_train.empty())
    out.labels_train.assign(fold.labels_train.begin(), fold.labels_train.begin() + static_cast<std::ptrdiff_t>(keep));
  const linalg::MatrixView test = fold.test_view();
  out.x_test.assign(test.values, test.values + test.size());
  out.y_test = fold.y_test;
  out.labels_test = fold.labels_test;
  out.n_train = keep;
  out.n_test = fold.n_test;
  out.n_features = fold.n_features;
  out.labelled = fold.labelled;
  return out;
}

}  // namespace zq::ml::model_selection
