/*
 * Runs KMeans and DBSCAN fits on a flat n by d matrix and stores the outcome in the model. The
 * task functions compute a fingerprint from the settings and run the clustering inside
 * cache::run_guarded_fit, while kmeans_fit_model does the KMeans work itself. Results are moved
 * into the model after the clustering returns.
 */
#include "ml/cluster/cluster_fit.hpp"

#include <algorithm>
#include <string>

#include "ml/cache/fingerprint.hpp"
#include "ml/cache/fit_guard.hpp"
#include "ml/cluster/kmeans.hpp"
#include "ml/linalg/class_table.hpp"
#include "ml/linalg/matrix.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq::ml::cluster {

void kmeans_fit_model(KMeansModel& model, std::span<const double> data, size_t n, size_t d) {
  KMeansResult r = model.mini_batch
                       ? kmeans_fit_minibatch(data, n, d, model.k, model.max_iter, model.batch_size)
                       : kmeans_fit_multi_init(data, n, d, model.k, model.max_iter, model.tol, model.n_init);
  const size_t rows = static_cast<size_t>(std::min<uint64_t>(n, model.k));
  std::vector<std::vector<double>> centres;
  if (d == 0) {
    // Without columns the division below would be by zero, so each centre becomes an empty row.
    centres.assign(rows, {});
  } else {
    // Takes no more rows than the flat buffer holds: 12 values with d = 3 make 4 centres, even if
    // k is 5.
    linalg::copy_matrix_rows_into_vecs_4(0, std::min(rows, r.centroids.size() / d), d, r.centroids, centres);
  }
  model.labels = std::move(r.labels);
  model.centroids = std::move(centres);
  model.inertia = r.inertia;
  model.n_iter = r.n_iter;
  model.fitted_cols = d;
}

void dbscan_fit_task(DbscanModel& model, std::span<const double> data, size_t n, size_t d) {
  const uint64_t fp = cache::Fingerprint("DBSCAN.fit")
                          .real(model.eps)
                          .integer(model.min_samples)
                          .integer(n)
                          .integer(d)
                          .finish();
  plot::DbscanResult r = cache::run_guarded_fit("DBSCAN.fit", fp, [&](cache::FitGuard&) {
    return plot::dbscan_labels_flat(data, n, d, model.eps, model.min_samples);
  });
  // Negative labels mark noise, so {0, -1, 1, -1} counts 2. The count must precede the move of the
  // labels below.
  model.n_noise = static_cast<uint64_t>(std::count_if(r.labels.begin(), r.labels.end(), [](int32_t l) { return l < 0; }));
  model.n_clusters = r.n_clusters;
  model.labels = std::move(r.labels);
}

void kmeans_fit_task(KMeansModel& model, std::span<const double> data, size_t n, size_t d) {
  // More centres than rows cannot all be placed; refused before any task opens.
  if (n > 0 && model.k > n)
    throw InputError("n_samples=" + std::to_string(n) + " should be >= n_clusters=" + std::to_string(model.k) + ".");
  const uint64_t fp = cache::fingerprint_if_recorded([&] {
    // The caller's span must hold at least n * d values, because first() requires it; values
    // beyond that do not enter the fingerprint.
    return cache::Fingerprint("KMeans.fit")
        .integer(model.k)
        .integer(model.max_iter)
        .flag(model.mini_batch)
        .matrix(data.first(n * d), n, d)
        .finish();
  });
  // kmeans_fit_model stores nothing before the clustering has returned, so a
  // failure leaves the model as it was.
  cache::run_guarded_fit("KMeans.fit", fp, [&](cache::FitGuard&) { kmeans_fit_model(model, data, n, d); });
}

}  // namespace zq::ml::cluster
