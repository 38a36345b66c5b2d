// The parameter tables of the nearest-neighbour and nearest-centroid classes
// and the reading of their values into each model (see
// ml/linear/linear_params.hpp).
#pragma once
#include "ml/params/class_shape.hpp"
#include "ml/params/fold_fit.hpp"

#include <string_view>

namespace zq::ml::neighbors {

struct KnnData;
struct KnnRegressorModel;
struct KnnClassifierModel;

// n_neighbors and weights: read by every query as well as by fit.
void configure(KnnData& d, const Params& p);
// Whether the neighbours count by the inverse of their distance.
bool distance_weights(const Params& p);
// Both model overloads forward to the KnnData one, so regressor and classifier read their
// parameters alike.
void configure(KnnRegressorModel& m, const Params& p);
void configure(KnnClassifierModel& m, const Params& p);

// These must be declared ahead of the FoldUse constants below, which are initialised with them.
FoldPrediction knn_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction knn_classifier_fold(const Params& p, const FoldData& fold);

// The spelling "distance" is also compared in distance_weights(); changed here alone, the new word
// would be accepted by the table yet read as uniform weighting.
inline constexpr std::string_view kNeighborWeights[] = {"uniform", "distance"};

// Shared by both k-nearest shapes. configure() looks the values up by these names, and the lower
// limit of 1 agrees with the queries, which refuse n_neighbors 0.
inline constexpr ParamRow kNeighborsParams[] = {
    ZQ_PARAM(n_neighbors, Int, at_least(1), "Number of neighbours a prediction reads."),
    ZQ_PARAM(weights, Text, one_of(kNeighborWeights),
             "How the neighbours count: all alike, or by the inverse of their distance.")};
inline constexpr FoldUse kNeighborsRegressorFolds{knn_regressor_fold, FoldShortcut::NeighbourRegression};
// The defaults in the signature text repeat the initial values in KnnData (5 neighbours,
// distance_weights false), so a change to one needs the other. The shape keeps a pointer to the
// fold constant, which works in a constant expression because that object has static storage.
inline constexpr ClassShape kNeighborsRegressorShape{"KNeighborsRegressor",
                                                     "(n_neighbors=5, weights=\"uniform\")",
                                                     kNeighborsParams,
                                                     "KNeighborsRegressor(n_neighbors={n_neighbors})",
                                                     ShapeKind::Regressor,
                                                     "K-nearest neighbors regressor.",
                                                     {},
                                                     nullptr,
                                                     &kNeighborsRegressorFolds};
// Differs from the regressor's in the fold function, which fits on labels instead of targets, and
// in the shortcut tag.
inline constexpr FoldUse kNeighborsClassifierFolds{knn_classifier_fold, FoldShortcut::NeighbourVote};
inline constexpr ClassShape kNeighborsClassifierShape{"KNeighborsClassifier",
                                                      "(n_neighbors=5, weights=\"uniform\")",
                                                      kNeighborsParams,
                                                      "KNeighborsClassifier(n_neighbors={n_neighbors})",
                                                      ShapeKind::Classifier,
                                                      "K-nearest neighbors classifier.",
                                                      {},
                                                      nullptr,
                                                      &kNeighborsClassifierFolds};

inline constexpr AttributeDoc kCentroidDocs[] = {{"classes_", "list[int]", "Class labels seen in fit."}};
// Takes no parameters, hence the "()" signature and the empty table, and names no fold use, unlike
// the two shapes above.
inline constexpr ClassShape kNearestCentroidShape{"NearestCentroid",      "()",  {}, "NearestCentroid()",
                                                  ShapeKind::Classifier,  "Nearest centroid classifier.",
                                                  kCentroidDocs};

}  // namespace zq::ml::neighbors
