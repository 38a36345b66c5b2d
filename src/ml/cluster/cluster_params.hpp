// The accepted values of the clustering classes' settings, checked when
// they fit (their constructors store what they are given) and when a JSON
// command reads them.
#pragma once
#include "ml/params/class_shape.hpp"

namespace zq::ml::cluster {

inline constexpr ParamRow kEpsRow = ZQ_PARAM_PLAIN(eps, Float, above(0), "Neighbourhood radius.");
inline constexpr ParamRow kMinSamplesRow =
    ZQ_PARAM_PLAIN(min_samples, Int, at_least(1), "Fewest points of a dense region.");

inline constexpr ParamRow kKMeansK = ZQ_PARAM_PLAIN(k, Int, at_least(1), "Number of clusters.");
inline constexpr ParamRow kKMeansClusters =
    ZQ_PARAM_PLAIN(n_clusters, OptInt, at_least(1), "Number of clusters, in place of k when given.");
inline constexpr ParamRow kKMeansMaxIter = ZQ_PARAM_PLAIN(max_iter, Int, at_least(1), "Most iterations.");
inline constexpr ParamRow kKMeansTol = ZQ_PARAM_PLAIN(tol, Float, at_least(0), "Convergence tolerance.");
inline constexpr ParamRow kKMeansBatch = ZQ_PARAM_PLAIN(batch_size, Int, at_least(1), "Rows of a mini-batch.");
inline constexpr ParamRow kKMeansInit = ZQ_PARAM_PLAIN(n_init, Int, at_least(1), "Number of initialisations.");

// The rows as tables, for the doors that read a class's settings by name.
inline constexpr ParamRow kDbscanParams[] = {kEpsRow, kMinSamplesRow};
inline constexpr ClassShape kDbscanShape{"DBSCAN", "(eps=0.5, min_samples=5)", kDbscanParams,
                                         "DBSCAN(eps={eps}, min_samples={min_samples})", ShapeKind::Transformer,
                                         "", {}};
inline constexpr ParamRow kKMeansParams[] = {kKMeansK,     kKMeansMaxIter, kKMeansTol,
                                             kKMeansBatch, kKMeansInit,    kKMeansClusters};
inline constexpr ClassShape kKMeansShape{"KMeans",
                                         "(k=3, max_iter=300, tol=1e-4, batch_size=1000, n_init=10, n_clusters=None)",
                                         kKMeansParams,
                                         "KMeans(k={k})",
                                         ShapeKind::Transformer,
                                         "",
                                         {}};

}  // namespace zq::ml::cluster
