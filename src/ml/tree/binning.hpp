// The binned copy of a feature matrix that every tree learner grows on: per
// feature at most 256 ascending split thresholds (midpoints between distinct
// values, the last one the largest finite double) and one byte per value,
// feature-major, holding the number of thresholds strictly below the value.
// A split at bin b sends exactly the rows with x <= thresholds[f][b] left,
// so the raw-value walk of prediction agrees with training on every row.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::tree {

inline constexpr double kLastThreshold = 1.7976931348623157e308;
inline constexpr std::size_t kMaxBins = 256;

struct BinnedTreeData {
  std::vector<std::vector<double>> thresholds;  // per feature, ascending, 1 to 256 entries
  std::vector<std::size_t> bin_counts;          // per feature, thresholds[f].size()
  std::vector<std::uint8_t> bins;               // code of row r for feature f at f * n_rows + r
  std::size_t n_features = 0;
  std::size_t n_rows = 0;

  const std::uint8_t* column(std::size_t f) const { return bins.data() + f * n_rows; }
};

// The threshold of a split between the distinct values lo < hi, which
// sends x <= threshold left: their midpoint, or lo itself where the
// midpoint rounds onto hi (two neighbouring doubles), so the split stands.
// Values near the largest double are halved first, where their sum
// overflows.
inline double threshold_between(double lo, double hi) {
  double mid = (lo + hi) * 0.5;
  if (!std::isfinite(mid)) mid = lo * 0.5 + hi * 0.5;
  return mid < hi ? mid : lo;
}

// Refuses what binning cannot order: no rows, or NaN or an infinity anywhere
// (+inf would get the split threshold (x + inf) / 2 = inf and walk the other
// way at prediction than in training).
void require_trainable(const linalg::MatrixView& x);

// Row numbers are kept in 32 bits.
void require_row_count(std::size_t n_rows);

BinnedTreeData prepare_tree_data(const linalg::MatrixView& x);

std::vector<double> collect_feature_column(const linalg::MatrixView& x, std::size_t feature);
std::vector<double> compute_feature_thresholds(const linalg::MatrixView& x, std::size_t feature);
// Writes the codes of one feature into its n_rows-byte slice.
void bin_feature_column(const linalg::MatrixView& x, std::size_t feature, std::span<const double> thresholds,
                        std::uint8_t* out);
// Number of thresholds strictly below x.
std::size_t bin_code(std::span<const double> thresholds, double x);

// The binned data of a resampled set of rows: same thresholds, codes gathered
// feature-major in draw order.
template <class Index>
BinnedTreeData gather_rows(const BinnedTreeData& full, std::span<const Index> rows) {
  BinnedTreeData out;
  out.thresholds = full.thresholds;
  out.bin_counts = full.bin_counts;
  out.n_features = full.n_features;
  out.n_rows = rows.size();
  out.bins.resize(out.n_features * out.n_rows);
  for (std::size_t f = 0; f < out.n_features; ++f) {
    const std::uint8_t* src = full.column(f);
    std::uint8_t* dst = out.bins.data() + f * out.n_rows;
    for (std::size_t j = 0; j < rows.size(); ++j) dst[j] = src[rows[j]];
  }
  return out;
}

}  // namespace zq::ml::tree
