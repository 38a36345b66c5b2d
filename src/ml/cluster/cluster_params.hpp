// The accepted values of the clustering classes' settings, checked when
// they fit (their constructors store what they are given).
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

}  // namespace zq::ml::cluster
