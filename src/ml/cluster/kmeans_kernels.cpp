// The per-row distance work of k-means. Chunked kernels cut the rows into
// 16,384-row chunks; sums come back per chunk and are added in chunk order,
// so the pool and the calling thread give the same bits.

#include <algorithm>
#include <cmath>
#include <limits>

#include "ml/cluster/kmeans.hpp"
#include "ml/cluster/kmeans_chunks.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/block_products.hpp"

namespace zq::ml::cluster {

uint64_t SplitMixCounter::next() {
  state += kGolden;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double SplitMixCounter::uniform() { return static_cast<double>(next()) * 5.421010862427522e-20; }

namespace kernels {

namespace {

using chunks::for_chunks;
using chunks::sum_chunks;

}  // namespace

double dist2(const double* a, const double* b, size_t d) {
  double s = 0.0;
  for (size_t t = 0; t < d; ++t) {
    const double v = a[t] - b[t];
    s += v * v;
  }
  return s;
}

namespace {

// Strict comparisons: the lowest index wins ties and a NaN never enters.
NearestTwo scan_centres(const double* row, const double* centroids, size_t k, size_t d, size_t skip, uint32_t label,
                        double best) {
  double second = std::numeric_limits<double>::infinity();
  for (size_t j = 0; j < k; ++j) {
    if (j == skip) continue;
    const double v = dist2(row, centroids + j * d, d);
    if (v < best) {
      second = best;
      best = v;
      label = static_cast<uint32_t>(j);
    } else if (v < second) {
      second = v;
    }
  }
  return {label, std::sqrt(best), std::sqrt(second)};
}

}  // namespace

NearestTwo kmeans_nearest_two(const double* row, const double* centroids, size_t k, size_t d) {
  return scan_centres(row, centroids, k, d, k, 0, std::numeric_limits<double>::infinity());
}

NearestTwo kmeans_nearest_resume(const double* row, const double* centroids, size_t k, size_t d, uint32_t label,
                                 double distance) {
  return scan_centres(row, centroids, k, d, label, label, distance * distance);
}

std::vector<double> kmeans_update_centroids(std::span<const double> data, size_t n, size_t d, size_t k,
                                            std::span<const int32_t> labels, std::span<const double> old,
                                            bool parallel) {
  struct Partial {
    std::vector<double> sums;
    std::vector<uint32_t> counts;
  };
  const size_t chunks = linalg::block_count(n, kChunkRows);
  std::vector<Partial> parts(chunks);
  auto accumulate = [&](size_t c, size_t b, size_t e) {
    Partial& p = parts[c];
    p.sums.assign(k * d, 0.0);
    p.counts.assign(k, 0);
    for (size_t i = b; i < e; ++i) {
      const size_t lab = static_cast<size_t>(labels[i]);
      ++p.counts[lab];
      const double* row = data.data() + i * d;
      double* s = p.sums.data() + lab * d;
      for (size_t t = 0; t < d; ++t) s[t] += row[t];
    }
  };
  if (parallel) {
    linalg::for_blocks(n, kChunkRows, accumulate);
  } else {
    for (size_t c = 0; c < chunks; ++c) accumulate(c, c * kChunkRows, std::min(n, (c + 1) * kChunkRows));
  }
  std::vector<double> sums(k * d, 0.0);
  std::vector<uint32_t> counts(k, 0);
  for (const Partial& p : parts) {
    for (size_t t = 0; t < k * d; ++t) sums[t] += p.sums[t];
    for (size_t j = 0; j < k; ++j) counts[j] += p.counts[j];
  }
  std::vector<double> out(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(k * d));
  for (size_t j = 0; j < k; ++j) {
    if (counts[j] == 0) continue;
    for (size_t t = 0; t < d; ++t) out[j * d + t] = sums[j * d + t] / static_cast<double>(counts[j]);
  }
  return out;
}

void kmeans_update_bounds(std::span<const int32_t> labels, std::span<double> upper, std::span<double> lower,
                          std::span<const double> shifts, double max_shift, bool parallel) {
  const size_t n = std::min({labels.size(), upper.size(), lower.size()});
  for_chunks(n, parallel, [&](size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
      upper[i] += shifts[static_cast<size_t>(labels[i])];
      const double l = lower[i] - max_shift;
      lower[i] = l > 0.0 ? l : 0.0;
    }
  });
}

namespace {

// |x - c_j|^2 = |x|^2 + |c_j|^2 - 2 x.c_j loses every digit the centres
// share when the data sit far from the origin (|c|^2 ~ 1e18 at 1e9 leaves
// no digit of a gap of 1). Measured from the centres' mean m instead,
// with e_j = c_j - m: |x - c_j|^2 - |x - m|^2 = |e_j|^2 + 2 m.e_j - 2 x.e_j,
// whose rounding scales with |x| |e_j|. Centres holding a NaN or an
// infinity stay out of the mean (and never win).
struct MeasuredFromMean {
  std::vector<double> mean, offsets, constants;  // m, the rows e_j, |e_j|^2 + 2 m.e_j
  std::vector<double> offset_norms;              // |e_j|
  double mean_norm = 0.0;                        // |m|
};

MeasuredFromMean measured_from_mean(const double* centroids, size_t k, size_t d) {
  MeasuredFromMean out;
  out.mean.assign(d, 0.0);
  size_t finite = 0;
  for (size_t j = 0; j < k; ++j) {
    const double* c = centroids + j * d;
    if (!std::all_of(c, c + d, [](double v) { return std::isfinite(v); })) continue;
    ++finite;
    for (size_t t = 0; t < d; ++t) out.mean[t] += c[t];
  }
  for (double& m : out.mean) m = finite == 0 ? 0.0 : m / static_cast<double>(finite);
  for (double m : out.mean) out.mean_norm += m * m;
  out.mean_norm = std::sqrt(out.mean_norm);
  out.offsets.resize(k * d);
  out.constants.resize(k);
  out.offset_norms.resize(k);
  for (size_t j = 0; j < k; ++j) {
    double sq = 0.0, cross = 0.0;
    for (size_t t = 0; t < d; ++t) {
      const double v = centroids[j * d + t] - out.mean[t];
      out.offsets[j * d + t] = v;
      sq += v * v;
      cross += out.mean[t] * v;
    }
    out.constants[j] = sq + 2.0 * cross;
    out.offset_norms[j] = std::sqrt(sq);
  }
  return out;
}

}  // namespace

double kmeans_nearest_labels(std::span<const double> x, size_t n, size_t d, const double* centroids, size_t k,
                             std::span<int32_t> labels, bool parallel, bool inertia) {
  if (d == 0 || k == 0) {
    std::fill(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(n), 0);
    return 0.0;
  }
  const MeasuredFromMean c = measured_from_mean(centroids, k, d);
  const std::vector<double>& e = c.offsets;
  const std::vector<double>& q = c.constants;
  // The inertia sums each block while its rows are at hand, blocks added in
  // order.
  const size_t rows = linalg::product_block_rows(n, k, d);
  std::vector<double> sums(inertia ? linalg::block_count(n, rows) : 0, 0.0);
  linalg::for_row_block_products(
      x.data(), n, d, e.data(), k,
      [&](size_t b, size_t end, const double* p) {
        for (size_t i = b; i < end; ++i) {
          const double* pi = p + (i - b) * k;
          double best = std::numeric_limits<double>::infinity();
          size_t label = 0;
          // Selects rather than branches: which centre leads is unpredictable.
          for (size_t j = 0; j < k; ++j) {
            const double v = q[j] - 2.0 * pi[j];
            label = v < best ? j : label;
            best = v < best ? v : best;
          }
          labels[i] = static_cast<int32_t>(label);
        }
        if (inertia) {
          double sum = 0.0;
          for (size_t i = b; i < end; ++i)
            sum += dist2(x.data() + i * d, centroids + static_cast<size_t>(labels[i]) * d, d);
          sums[b / rows] = sum;
        }
      },
      parallel);
  double total = 0.0;
  for (double v : sums) total += v;
  return total;
}

}  // namespace kernels

namespace {

// Centre rows flattened to k x d; a row of another width counts as zeros.
std::vector<double> flatten_centres(const std::vector<std::vector<double>>& rows, size_t d) {
  std::vector<double> flat(rows.size() * d, 0.0);
  for (size_t j = 0; j < rows.size(); ++j)
    if (rows[j].size() == d) std::copy(rows[j].begin(), rows[j].end(), flat.begin() + j * d);
  return flat;
}

}  // namespace

std::vector<int32_t> kmeans_predict_labels(const std::vector<std::vector<double>>& centroid_rows,
                                           std::span<const double> x, size_t n, size_t d) {
  const size_t k = centroid_rows.size();
  std::vector<int32_t> labels(n, 0);
  if (d == 0 || n == 0 || k == 0) return labels;
  const std::vector<double> c = flatten_centres(centroid_rows, d);
  kernels::kmeans_nearest_labels(x, n, d, c.data(), k, labels, true, false);
  return labels;
}

std::vector<std::vector<double>> kmeans_transform_distances(const std::vector<std::vector<double>>& centroid_rows,
                                                            std::span<const double> x, size_t n, size_t d) {
  const size_t k = centroid_rows.size();
  if (d == 0 || n == 0 || k == 0) return std::vector<std::vector<double>>(n, std::vector<double>(k, 0.0));
  const std::vector<double> c = flatten_centres(centroid_rows, d);
  const kernels::MeasuredFromMean from = kernels::measured_from_mean(c.data(), k, d);
  // The product form measured from the centres' mean is exact enough where
  // the squared distance stands well above its rounding, which scales with
  // B = |x - m|^2 + |e_j|^2 + 2 (|x| + |m|) |e_j|; below 2^26 times that
  // bound (tight clusters far from the origin, a row at its own centre) the
  // distance is taken from the differences themselves.
  const double trust = 0x1p26 * static_cast<double>(d + 4) * std::numeric_limits<double>::epsilon();
  std::vector<std::vector<double>> out(n);
  linalg::for_row_block_products(x.data(), n, d, from.offsets.data(), k, [&](size_t b, size_t e, const double* p) {
    for (size_t i = b; i < e; ++i) {
      const double* row = x.data() + i * d;
      double from_mean = 0.0, norm = 0.0;
      for (size_t t = 0; t < d; ++t) {
        const double v = row[t] - from.mean[t];
        from_mean += v * v;
        norm += row[t] * row[t];
      }
      norm = std::sqrt(norm);
      std::vector<double> distances(k);
      for (size_t j = 0; j < k; ++j) {
        double v = from_mean + from.constants[j] - 2.0 * p[(i - b) * k + j];
        const double bound = from_mean + from.offset_norms[j] * (from.offset_norms[j] + 2.0 * (norm + from.mean_norm));
        if (!(v > trust * bound)) v = kernels::dist2(row, c.data() + j * d, d);
        distances[j] = v <= 0.0 ? 0.0 : std::sqrt(v);
      }
      out[i] = std::move(distances);
    }
  });
  return out;
}

}  // namespace zq::ml::cluster
