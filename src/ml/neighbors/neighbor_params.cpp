/*
 * Copies n_neighbors and weights from the parameters into KnnData, and runs a fold for either
 * k-nearest model by handing its fit and predict calls to fit_and_predict_fold.
 */
#include "ml/neighbors/neighbor_params.hpp"

#include "ml/neighbors/knn.hpp"

namespace zq::ml::neighbors {

bool distance_weights(const Params& p) { return p.text("weights") == "distance"; }

void configure(KnnData& d, const Params& p) {
  d.n_neighbors = p.count("n_neighbors");
  d.distance_weights = distance_weights(p);
}

void configure(KnnRegressorModel& m, const Params& p) { configure(m.data, p); }
void configure(KnnClassifierModel& m, const Params& p) { configure(m.data, p); }

// The fit lambda leaves inputs_checked at false, so the fit makes its own checks on the rows and
// targets it is given; the classifier's fold does the same.
FoldPrediction knn_regressor_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<KnnRegressorModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { knn_regressor_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return knn_regressor_predict(m, x); });
}

FoldPrediction knn_classifier_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<KnnClassifierModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { knn_classifier_fit(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return knn_classifier_predict(m, x); });
}

}  // namespace zq::ml::neighbors
