// The fitted state of the DBSCAN and KMeans classes and their recorded fits:
// each fit is fingerprinted, opens its task (when checkpoints are on), runs in
// full and replaces the outcome only once the clustering has succeeded.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::ml::cluster {

struct DbscanModel {
  std::vector<int32_t> labels;
  double eps = 0.5;
  uint64_t min_samples = 5;
  uint64_t n_clusters = 0;
  uint64_t n_noise = 0;
};

struct KMeansModel {
  std::vector<int32_t> labels;
  std::vector<std::vector<double>> centroids;
  uint64_t k = 3;
  uint64_t max_iter = 300;
  double tol = 1e-4;
  uint64_t batch_size = 1000;
  uint64_t n_init = 10;
  double inertia = 0.0;
  uint64_t n_iter = 0;
  bool mini_batch = false;
  std::optional<size_t> fitted_cols;  // the training width, once fitted
};

// Runs the clustering of the model's settings and stores its outcome.
void kmeans_fit_model(KMeansModel& model, std::span<const double> data, size_t n, size_t d);

void dbscan_fit_task(DbscanModel& model, std::span<const double> data, size_t n, size_t d);
void kmeans_fit_task(KMeansModel& model, std::span<const double> data, size_t n, size_t d);

}  // namespace zq::ml::cluster
