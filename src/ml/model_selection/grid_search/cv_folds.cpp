#include "ml/model_selection/grid_search/cv_folds.hpp"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace zq::ml::model_selection {

bool is_classifier_name(std::string_view name) {
  static constexpr std::string_view kClassifiers[] = {
      "LinearSVC",          "GaussianNB",         "SGDClassifier",          "RidgeClassifier",
      "LogisticRegression", "AdaBoostClassifier", "KNeighborsClassifier",   "DecisionTreeClassifier",
      "RandomForestClassifier", "GradientBoostingClassifier"};
  return std::find(std::begin(kClassifiers), std::end(kClassifiers), name) != std::end(kClassifiers);
}

namespace {

template <class T>
void gather(std::span<const double> x, uint64_t n_rows, uint64_t d, std::span<const T> y,
            std::span<const uint64_t> idx, std::vector<double>& rows, std::vector<T>& out) {
  for (uint64_t i : idx)
    if (i >= n_rows || i >= y.size()) throw InputError("a fold index is outside x or y (different lengths?)");
  gather_rows_into<T>(x, d, idx, y, rows, out);
}

template <class T>
std::vector<CvFold> folds_from(std::span<const double> x, uint64_t n_rows, uint64_t d, std::span<const T> y,
                               const std::vector<FoldIndices>& indices) {
  constexpr bool kLabels = std::is_same_v<T, int32_t>;
  std::vector<CvFold> folds(indices.size());
  for (size_t f = 0; f < indices.size(); ++f) {
    CvFold& c = folds[f];
    auto& train = [&]() -> std::vector<T>& { if constexpr (kLabels) return c.labels_train; else return c.y_train; }();
    auto& test = [&]() -> std::vector<T>& { if constexpr (kLabels) return c.labels_test; else return c.y_test; }();
    gather<T>(x, n_rows, d, y, indices[f].train, c.x_train, train);
    gather<T>(x, n_rows, d, y, indices[f].test, c.x_test, test);
    c.n_train = indices[f].train.size();
    c.n_test = indices[f].test.size();
    c.n_features = d;
    c.labelled = kLabels;
  }
  return folds;
}

}  // namespace

std::vector<CvFold> cv_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                          std::span<const double> y, const std::vector<FoldIndices>& indices) {
  return folds_from<double>(x, n_rows, n_features, y, indices);
}

std::vector<CvFold> cv_label_folds_from_indices(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                                std::span<const int32_t> labels,
                                                const std::vector<FoldIndices>& indices) {
  return folds_from<int32_t>(x, n_rows, n_features, labels, indices);
}

std::vector<CvFold> cv_make_kfold_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                        std::span<const double> y, uint64_t n_splits, uint64_t seed) {
  if (y.size() != n_rows) throw InputError("x and y have different lengths");
  return cv_folds_from_indices(x, n_rows, n_features, y, kfold_split_indices(n_rows, n_splits, seed));
}

std::vector<CvFold> cv_make_stratified_folds(std::span<const double> x, uint64_t n_rows, uint64_t n_features,
                                             std::span<const int32_t> labels, uint64_t n_splits, uint64_t seed) {
  if (labels.size() != n_rows) throw InputError("x and y have different lengths");
  return cv_label_folds_from_indices(x, n_rows, n_features, labels,
                                     stratified_kfold_split_indices(labels, n_splits, seed));
}

CvFold cv_fold_take_rows(const CvFold& fold, uint64_t r) {
  const uint64_t keep = std::min(r, fold.n_train);
  CvFold out;
  out.x_train.assign(fold.x_train.begin(), fold.x_train.begin() + static_cast<std::ptrdiff_t>(keep * fold.n_features));
  if (!fold.y_train.empty()) out.y_train.assign(fold.y_train.begin(), fold.y_train.begin() + static_cast<std::ptrdiff_t>(keep));
  if (!fold.labels_train.empty())
    out.labels_train.assign(fold.labels_train.begin(), fold.labels_train.begin() + static_cast<std::ptrdiff_t>(keep));
  out.x_test = fold.x_test;
  out.y_test = fold.y_test;
  out.labels_test = fold.labels_test;
  out.n_train = keep;
  out.n_test = fold.n_test;
  out.n_features = fold.n_features;
  out.labelled = fold.labelled;
  return out;
}

}  // namespace zq::ml::model_selection
