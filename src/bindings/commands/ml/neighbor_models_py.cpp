// Python bodies of KNeighborsRegressor, KNeighborsClassifier and
// NearestCentroid. n_neighbors and weights are read by every query, so the
// current parameters are copied into the model before each one: set_params
// acts on the next prediction without a refit.
#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "ml/neighbors/knn.hpp"
#include "ml/neighbors/nearest_centroid.hpp"
#include "ml/neighbors/neighbor_params.hpp"

namespace zq::ml {

using py::Call;
namespace nb = neighbors;

namespace {

// Neither nearest-neighbour state has a fit_proves, so their fitted models are not offered as
// evidence that X was finite.
struct KnnRegressorState : LearnedState {
  nb::KnnRegressorModel model;
};
struct KnnClassifierState : LearnedState {
  nb::KnnClassifierModel model;
};
// Each centroid sums the values of its class's rows: all are finite only
// when X was (see fit_proving).
struct CentroidState : LearnedState {
  // True vouches for the whole of X by reading just the centroids. False settles nothing, since
  // finite values can overflow while they are summed.
  static bool fit_proves(const nb::NearestCentroidModel& m) { return all_finite(m.centroids); }
  nb::NearestCentroidModel model;
};

// The instance's model with its current query parameters.
template <class State>
void sync_query_params(Call& call) {
  // Both nearest-neighbour models keep their settings in a member named data, which is what lets
  // one template serve the two. It has to run ahead of the query: after n_neighbors goes from 5 to
  // 3, a prediction made without it would still use 5 neighbours.
  nb::configure(model_of<State>(call.self()).data, shaped(call.self()).params);
}

// KNeighborsRegressor has no such table because its targets are numbers, not classes, so there is
// no classes_ to show.
constexpr py::GetterRow kKnnClassifierGetters[] = {{"classes_", classes_getter<KnnClassifierState>}};
py::ClassMembers knn_classifier_members{"KNeighborsClassifier", nullptr, kKnnClassifierGetters};
ZQ_REGISTER_CLASS_MEMBERS(knn_classifier_members);

constexpr py::GetterRow kCentroidGetters[] = {{"classes_", classes_getter<CentroidState>}};
py::ClassMembers centroid_members{"NearestCentroid", nullptr, kCentroidGetters};
ZQ_REGISTER_CLASS_MEMBERS(centroid_members);

}  // namespace

// ---- KNeighborsRegressor ----

PyObject* knn_regressor_fit_body(Call& call) {
  // The false marks the one regressor among these fits; the classifiers pass true. The fit core
  // takes a fourth argument that fit_body doesn't supply, so the lambda adds it. The input check
  // receives the whole view of X and not just its row count.
  return fit_body<KnnRegressorState, false>(call, [](auto& m, const Params& p) { nb::configure(m.data, p); },
                                            [](auto& m, const auto& x, auto y) { nb::knn_regressor_fit(m, x, y, true); },
                                            [](const auto& x, const auto& y) { nb::knn_require_fit_inputs(x, y.size()); });
}
PyObject* knn_regressor_predict_body(Call& call) {
  // Copies the settings before predict_with hands the model to the lambda.
  sync_query_params<KnnRegressorState>(call);
  return predict_with<KnnRegressorState>(call,
                                         [](auto& m, auto v) { return float_array(nb::knn_regressor_predict(m, v)); });
}
PyObject* knn_regressor_score_body(Call& call) {
  // Needed here as well, because score makes its own predictions and doesn't go through the
  // predict body.
  sync_query_params<KnnRegressorState>(call);
  return regressor_score<KnnRegressorState>(call, [](auto& m, auto& v) { return nb::knn_regressor_predict(m, v); });
}

// ---- KNeighborsClassifier ----

PyObject* knn_classifier_fit_body(Call& call) {
  // The settings go to m.data, the same place sync_query_params writes, so a fit and a later query
  // agree on where to find them.
  return fit_body<KnnClassifierState, true>(call, [](auto& m, const Params& p) { nb::configure(m.data, p); },
                                            [](auto& m, const auto& x, auto y) { nb::knn_classifier_fit(m, x, y, true); },
                                            [](const auto& x, const auto& y) { nb::knn_require_fit_inputs(x, y.size()); });
}
PyObject* knn_classifier_predict_body(Call& call) {
  sync_query_params<KnnClassifierState>(call);
  return predict_with<KnnClassifierState>(
      call, [](auto& m, auto v) { return label_array(nb::knn_classifier_predict(m, v)); });
}
PyObject* knn_classifier_proba_body(Call& call) {
  sync_query_params<KnnClassifierState>(call);
  return predict_with<KnnClassifierState>(call, [](auto& m, auto v) {
    // The flat result is shaped with the classes found by the last fit. For 2 query rows and 4
    // classes it must hold 8 values.
    return flat_proba_array(nb::knn_classifier_predict_proba(m, v), v.n_rows, m.classes.size());
  });
}
PyObject* knn_classifier_score_body(Call& call) {
  // Without this copy, score could rate a different number of neighbours than predict uses after
  // set_params.
  sync_query_params<KnnClassifierState>(call);
  return classifier_score<KnnClassifierState>(call, false,
                                              [](auto& m, auto& v) { return nb::knn_classifier_predict(m, v); });
}

// ---- NearestCentroid ----

PyObject* nearest_centroid_fit_body(Call& call) {
  // The constructor takes no parameters, so the configure step is empty. That is also why the
  // bodies below have no sync_query_params call.
  return fit_body<CentroidState, true>(call, [](auto&, const Params&) {}, nb::nearest_centroid_fit,
                                       [](const auto& x, const auto& y) { require_targets(y.size(), x.n_rows); });
}
PyObject* nearest_centroid_predict_body(Call& call) {
  // The prediction core takes a watch, so the lambda declares one and passes it on. Bodies in the
  // naive Bayes file makes this choice at compile time; here it is written out.
  return predict_with<CentroidState>(
      call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(nb::nearest_centroid_predict(m, v, w)); });
}
PyObject* nearest_centroid_score_body(Call& call) {
  // Same core as predict, but its labels stay in C++ for the comparison with y.
  return classifier_score<CentroidState>(call, false,
                                         [](auto& m, auto& v, linalg::ScoreWatch* w) { return nb::nearest_centroid_predict(m, v, w); });
}

}  // namespace zq::ml
