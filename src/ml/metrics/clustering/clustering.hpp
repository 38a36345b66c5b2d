// Clustering metrics: partition comparisons from the contingency table, and
// the internal scores of a partition of a matrix's rows (the clustering
// cores). Reentrant; the silhouette spreads its rows over the TBB pool and
// sums them in row order, so its result never depends on the split.
#pragma once
#include "ml/metrics/classification/label_set.hpp"

#include <utility>

namespace zq::ml::metrics {

// (homogeneity, completeness)
std::pair<double, double> clustering_homogeneity_completeness(Labels labels_true, Labels labels_pred);
double v_measure_from(double homogeneity, double completeness);
double adjusted_rand_score_core(Labels labels_true, Labels labels_pred);
double normalized_mutual_info_score_core(Labels labels_true, Labels labels_pred);
double fowlkes_mallows_score_core(Labels labels_true, Labels labels_pred);

// `data` is n_rows x n_cols row-major with one label per row; a label count
// that differs from n_rows is refused (MetricInputError) once the early
// zero results are ruled out.
double silhouette_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols);
double davies_bouldin_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols);
double calinski_harabasz_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols);

// The positions carrying each distinct label (ascending labels, ascending
// positions), over the whole vector.
std::vector<std::vector<size_t>> indices_by_class(Labels labels, const std::vector<int64_t>& distinct);

}  // namespace zq::ml::metrics
