// Small data sets with known answers, shared by the ML core tests.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linear/checkpoint.hpp"

#include <map>
#include <vector>

namespace zq::ml::fixtures {

// Uniform values in [-1, 1) from a fixed seed.
inline std::vector<double> uniform(std::size_t n, std::uint64_t seed) {
  std::vector<double> v(n);
  for (auto& x : v) x = static_cast<double>(linalg::splitmix_step(seed) >> 11) * 0x1p-53 * 2.0 - 1.0;
  return v;
}

struct Regression {
  std::vector<double> x;
  std::vector<double> y;
  std::size_t n = 0, p = 0;
  linalg::MatrixView view() const { return {x.data(), n, p}; }
};

// y = X w + b exactly (up to rounding), optionally plus uniform noise.
inline Regression linear_problem(std::size_t n, std::size_t p, const std::vector<double>& w, double b,
                                 double noise = 0.0, std::uint64_t seed = 1) {
  Regression r{uniform(n * p, seed), std::vector<double>(n), n, p};
  auto e = uniform(n, seed + 99);
  for (std::size_t i = 0; i < n; ++i) {
    double s = b;
    for (std::size_t j = 0; j < p; ++j) s += r.x[i * p + j] * w[j];
    r.y[i] = s + noise * e[i];
  }
  return r;
}

struct Classification {
  std::vector<double> x;
  std::vector<std::int32_t> labels;
  std::size_t n = 0, p = 0;
  linalg::MatrixView view() const { return {x.data(), n, p}; }
};

// Clusters around the corners (+-3, +-3, ...) of the first two features,
// spread 1: linearly separable with a wide margin. `classes` is 2, 3 or 4.
inline Classification blobs(std::size_t n, std::size_t p, int classes, std::uint64_t seed = 7) {
  static const double centres[4][2] = {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}};
  Classification c{uniform(n * p, seed), std::vector<std::int32_t>(n), n, p};
  for (std::size_t i = 0; i < n; ++i) {
    const int k = static_cast<int>(i % static_cast<std::size_t>(classes));
    c.labels[i] = 10 * k - 5;  // labels -5, 5, 15, 25
    c.x[i * p] += centres[k][0];
    if (p > 1) c.x[i * p + 1] += centres[k][1];
  }
  return c;
}

inline double r2(const std::vector<double>& y, const std::vector<double>& pred) {
  double mean = 0.0;
  for (double v : y) mean += v;
  mean /= static_cast<double>(y.size());
  double sse = 0.0, sst = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    sse += (y[i] - pred[i]) * (y[i] - pred[i]);
    sst += (y[i] - mean) * (y[i] - mean);
  }
  return 1.0 - sse / sst;
}

// An in-memory checkpoint store that records every call.
class MemoryCheckpoints : public CheckpointPort {
 public:
  std::map<std::uint64_t, SavedWeights> entries;
  std::vector<std::uint64_t> saved_iterations;
  int clears = 0;

  std::optional<SavedWeights> load(std::uint64_t id) override {
    auto it = entries.find(id);
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  void save(std::uint64_t id, std::span<const double> w, std::uint64_t iteration) override {
    entries[id] = SavedWeights{std::vector<double>(w.begin(), w.end()), iteration};
    saved_iterations.push_back(iteration);
  }
  void clear(std::uint64_t) override { ++clears; }
};

}  // namespace zq::ml::fixtures
