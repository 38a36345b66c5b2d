/*
 * Holds the list of estimators a search can name and the steps for running one on a fold. A name
 * is looked up to get its shape, and the shape's own fit function receives the parameters with the
 * fold's rows and returns either labels or numbers. That result type alone selects accuracy or
 * R^2, so no separate classifier flag is consulted. The accuracy, R^2 and name-quoting helpers
 * also serve the scoring by explicit names.
 */
#include "ml/model_selection/grid_search/estimator_table.hpp"

#include "ml/linear/linear_params.hpp"
#include "ml/metrics/moments.hpp"
#include "ml/naive_bayes/bayes_params.hpp"
#include "ml/neighbors/neighbor_params.hpp"
#include "ml/svm/svm_params.hpp"
#include "ml/tree/tree_params.hpp"

#include <algorithm>
#include <limits>

namespace zq::ml::model_selection {

namespace {

// Lookup and the error text both walk this array, so an entry added here becomes findable and is
// listed in messages, in this order.
constexpr const ClassShape* kSearchable[] = {
    &linear::kRidgeShape,           &linear::kLassoShape,
    &linear::kElasticNetShape,      &linear::kOlsShape,
    &svm::kLinearSvcShape,          &svm::kLinearSvrShape,
    &naive_bayes::kGaussianNbShape, &linear::kSgdRegressorShape,
    &linear::kSgdClassifierShape,   &linear::kRidgeClassifierShape,
    &tree::kAdaBoostRegressorShape, &tree::kAdaBoostClassifierShape,
    &linear::kLogisticShape,        &neighbors::kNeighborsRegressorShape,
    &neighbors::kNeighborsClassifierShape, &tree::kTreeRegressorShape,
    &tree::kTreeClassifierShape,    &tree::kForestRegressorShape,
    &tree::kForestClassifierShape,  &tree::kBoostingRegressorShape,
    &tree::kBoostingClassifierShape};

}  // namespace

std::span<const ClassShape* const> searchable_shapes() { return kSearchable; }

// Exact, case-sensitive match; an unknown name gives nullptr, which the caller has to test.
const ClassShape* find_estimator(std::string_view name) {
  for (const ClassShape* shape : kSearchable)
    if (name == shape->name) return shape;
  return nullptr;
}

std::string estimator_names_text() {
  std::vector<std::string_view> names;
  for (const ClassShape* shape : kSearchable) names.emplace_back(shape->name);
  return quoted_names_text(names);
}

std::string quoted_names_text(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += n;
    out += '"';
  }
  return out;
}

Params name_defaults(const ClassShape& shape) {
  return Params(shape, shape.folds != nullptr ? shape.folds->name_defaults : "");
}

FoldData fold_data(const CvFold& fold) {
  return {fold.train_rows(), fold.y_train, fold.labels_train, fold.test_view()};
}

// Needs a shape whose `folds` is set: it is dereferenced without a test, whereas name_defaults
// accepts a shape without it.
FoldPrediction fit_predict_fold(const ClassShape& shape, const Params& params, const CvFold& fold) {
  return shape.folds->fit(params, fold_data(fold));
}

double accuracy_of(std::span<const int32_t> truth, std::span<const int32_t> pred) {
  // Only the common length is compared, and no pairs score 0. Truth 1, 0, 2 against 1, 1, 2 has 2
  // hits in 3, about 0.667.
  const size_t m = std::min(truth.size(), pred.size());
  if (m == 0) return 0.0;
  size_t hits = 0;
  for (size_t i = 0; i < m; ++i) hits += truth[i] == pred[i];
  return static_cast<double>(hits) / static_cast<double>(m);
}

double r2_of(std::span<const double> truth, std::span<const double> pred) {
  return metrics::coefficient_of_determination(truth, pred);
}

double search_fit_score(const ClassShape& shape, const Params& params, const CvFold& fold) {
  const FoldPrediction pred = fit_predict_fold(shape, params, fold);
  // get_if returns null when the prediction holds doubles, which leaves the regression case for
  // the line after.
  if (const auto* labels = std::get_if<std::vector<int32_t>>(&pred)) return accuracy_of(fold.labels_test, *labels);
  return r2_of(fold.y_test, std::get<std::vector<double>>(pred));
}

}  // namespace zq::ml::model_selection
