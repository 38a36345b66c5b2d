// k-means: greedy k-means++ seeding, Lloyd iterations with per-row distance
// bounds (matrix-product assignment from 9,999 centres), several starts with
// a subsample-and-refine path for large inputs, and a mini-batch variant.
//
// Every draw comes from SplitMix64 in its counter form, seeded from the data,
// so equal inputs give equal fits. Pool reductions add their chunk partials
// in chunk order: results never depend on the thread count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::cluster {

// Labels are every row's nearest final centre and the inertia their squared
// distances to it; n_iter counts the centre updates that were run.
struct KMeansResult {
  std::vector<int32_t> labels;     // one per row, in 0..k'-1
  std::vector<double> centroids;   // k' * d, row-major
  double inertia = 0.0;
  uint64_t n_iter = 0;
};

inline constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
inline constexpr size_t kChunkRows = 16384;
inline constexpr size_t kGemmBlockRows = 4096;
inline constexpr size_t kParallelRows = 40000;
inline constexpr size_t kSubsampleRows = 50000;
inline constexpr uint64_t kGemmCentres = 9999;

// SplitMix64 in its counter form: the state advances by the golden increment
// and each draw is the finalised state.
struct SplitMixCounter {
  uint64_t state;
  uint64_t next();
  // z * 2^-64, in [0, 1].
  double uniform();
};

// The entry point of KMeans.fit, the JSON command and the chart.
KMeansResult kmeans_fit_multi_init(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                                   double tol, uint64_t n_init);
// One run of min(n, k) centres with the scaled tolerance; `serial` keeps the
// run off the pool. Without `finish` the run keeps the labels its iterations
// left and the inertia they came with, without a last assignment pass: enough
// to rank starts whose centres are refined afterwards.
KMeansResult kmeans_fit(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                        uint64_t seed, bool serial, double tol, bool finish = true);
// Up to min(n, k) centres, row-major; fewer when the data has fewer distinct
// rows (the seeding stops when no row is left away from every centre).
std::vector<double> kmeans_plus_plus_init(std::span<const double> data, size_t n, size_t d, uint64_t k,
                                          uint64_t seed, bool parallel = false);
KMeansResult kmeans_fit_minibatch(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                                  uint64_t batch_size);

// Queries of a fitted model (centre rows of equal width).
std::vector<int32_t> kmeans_predict_labels(const std::vector<std::vector<double>>& centroid_rows,
                                           std::span<const double> x, size_t n, size_t d);
std::vector<std::vector<double>> kmeans_transform_distances(const std::vector<std::vector<double>>& centroid_rows,
                                                            std::span<const double> x, size_t n, size_t d);

namespace kernels {

struct NearestTwo {
  uint32_t label;
  double nearest;  // distances, not squared
  double second;
};

double dist2(const double* a, const double* b, size_t d);
NearestTwo kmeans_nearest_two(const double* row, const double* centroids, size_t k, size_t d);
NearestTwo kmeans_nearest_resume(const double* row, const double* centroids, size_t k, size_t d, uint32_t label,
                                 double distance);
// New centres: mean of each cluster's rows; an empty cluster keeps its centre.
std::vector<double> kmeans_update_centroids(std::span<const double> data, size_t n, size_t d, size_t k,
                                            std::span<const int32_t> labels, std::span<const double> old,
                                            bool parallel);
void kmeans_update_bounds(std::span<const int32_t> labels, std::span<double> upper, std::span<double> lower,
                          std::span<const double> shifts, double max_shift, bool parallel);
// The nearest centre of every row by the matrix-product form (the lowest index
// wins ties, a NaN never wins): the one rule behind predict and the labels a
// fit ends with, so the two always agree. With `inertia`, returns the sum over
// rows of the squared distance to the chosen centre (else 0).
double kmeans_nearest_labels(std::span<const double> x, size_t n, size_t d, const double* centroids, size_t k,
                             std::span<int32_t> labels, bool parallel, bool inertia);

}  // namespace kernels

}  // namespace zq::ml::cluster
