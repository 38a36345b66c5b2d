/*
 * Scores a clustering either by comparing two label vectors or by measuring how a matrix's rows
 * lie around their clusters. The partition scores all start from contingency(), which checks the
 * lengths, turns labels into dense indices and counts them; the scores then need its cells and
 * totals alone. The matrix scores check rows against labels first, index the labels in the same
 * way, and work from distances between rows or to centroids. Where a denominator could vanish, a
 * fixed value is returned instead.
 */
#include "ml/metrics/clustering/clustering.hpp"

#include "core/sys/interrupt.hpp"
#include "core/sys/pool_threads.hpp"
#include "ml/metrics/input_checks.hpp"
#include "ml/metrics/sort_keys.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zq::ml::metrics {

namespace {

// The number of unordered pairs among m samples: 4 gives 4 * 3 / 2 = 6. The product is formed
// before the halving, so it fits 64 bits for m up to 2^32.
uint64_t comb2(uint64_t m) { return m < 2 ? 0 : m * (m - 1) / 2; }

// The non-zero cells of the contingency table in class-major order, with the
// class and cluster totals over the n pairs. Dense counting when the table is
// small next to n, a sort of the pair keys otherwise: O(n + cells) memory.
struct Contingency {
  uint64_t n = 0;
  std::vector<uint64_t> a;  // per class
  std::vector<uint64_t> b;  // per cluster
  // j and k are positions in a and b, not the labels themselves.
  struct Cell {
    uint32_t j, k;
    uint64_t count;
  };
  std::vector<Cell> cells;
};

Contingency contingency(Labels t, Labels p) {
  Contingency c;
  const size_t n = checked_pairs(t.size(), p.size(), "labels_true", "labels_pred");
  c.n = n;
  const std::vector<int64_t> classes = distinct_sorted(t);
  const std::vector<int64_t> clusters = distinct_sorted(p);
  const LabelIndex ci(classes, n), ki(clusters, n);
  c.a.assign(classes.size(), 0);
  c.b.assign(clusters.size(), 0);
  const uint64_t kc = clusters.size();
  const uint64_t cells = static_cast<uint64_t>(classes.size()) * kc;
  // The table may take up to 4n cells, or 65,536 when n is small. With 100,000 pairs, 1,000
  // classes by 1,000 clusters would be 1,000,000 cells, above the 400,000 allowed, so the pairs
  // are sorted instead.
  if (cells <= std::max<uint64_t>(4 * static_cast<uint64_t>(n), 1u << 16)) {
    std::vector<uint64_t> table(cells, 0);
    for (size_t i = 0; i < n; ++i) {
      const size_t j = ci(t[i]), k = ki(p[i]);
      ++table[j * kc + k];
      ++c.a[j];
      ++c.b[k];
    }
    // Undoes x = j * kc + k, so ascending x gives class-major order: with kc = 3, cell 7 is class
    // 2, cluster 1.
    for (uint64_t x = 0; x < cells; ++x)
      if (table[x] != 0) c.cells.push_back({static_cast<uint32_t>(x / kc), static_cast<uint32_t>(x % kc), table[x]});
    return c;
  }
  std::vector<uint64_t> keys(n), scratch;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t j = ci(t[i]), k = ki(p[i]);
    ++c.a[j];
    ++c.b[k];
    // The class sits in the high half, so ascending keys are in class-major order, the same order
    // the dense path yields. Both indices must fit 32 bits.
    keys[i] = (j << 32) | k;
  }
  detail::radix_sort(keys, scratch, [](uint64_t v) { return v; });
  // Equal keys are adjacent after the sort, so each run is one cell and its length e - i is the
  // count.
  for (size_t i = 0; i < n;) {
    size_t e = i + 1;
    while (e < n && keys[e] == keys[i]) ++e;
    c.cells.push_back({static_cast<uint32_t>(keys[i] >> 32), static_cast<uint32_t>(keys[i] & 0xFFFFFFFFu), e - i});
    i = e;
  }
  return c;
}

// Entropy in nats of a partition given by its group totals: totals 2 and 2 with n = 4 give ln 2,
// about 0.693.
double entropy(const std::vector<uint64_t>& totals, double n) {
  double h = 0.0;
  for (uint64_t v : totals) {
    // An empty group adds nothing, whereas 0 * log(0) would turn the sum into NaN.
    if (v == 0) continue;
    const double q = static_cast<double>(v) / n;
    h -= q * std::log(q);
  }
  return h;
}

double mutual_information(const Contingency& c) {
  const double n = static_cast<double>(c.n);
  double mi = 0.0;
  for (const Contingency::Cell& cell : c.cells) {
    const double njk = static_cast<double>(cell.count);
    // Only non-zero cells are stored, so the logarithm's argument is positive. For n = 4, a cell
    // of 2 whose class and cluster both total 2 adds 0.5 * ln(4 * 2 / 4).
    mi += (njk / n) * std::log(n * njk / (static_cast<double>(c.a[cell.j]) * static_cast<double>(c.b[cell.k])));
  }
  return mi;
}

double distance(const double* a, const double* b, size_t d) {
  double s = 0.0;
  for (size_t c = 0; c < d; ++c) {
    const double x = a[c] - b[c];
    s += x * x;
  }
  return std::sqrt(s);
}

// One label per row of a non-empty x whose values are all finite.
void require_one_label_per_row(Values data, Labels labels, size_t n_rows) {
  checked_pairs(n_rows, labels.size(), "x", "labels");
  refuse_non_finite(data, "x");
}

// Cluster sums, counts and centroids over the rows in order.
struct Centroids {
  std::vector<double> centre;  // k x d
  std::vector<uint64_t> count;
};
// `distinct` must hold exactly the labels that occur: each cluster then has a row, and the
// division by its count is never by zero. Row j of centre belongs to distinct[j].
Centroids centroids(Values data, Labels labels, size_t n_rows, size_t d, const std::vector<int64_t>& distinct) {
  Centroids c;
  const size_t k = distinct.size();
  c.centre.assign(k * d, 0.0);
  c.count.assign(k, 0);
  LabelIndex index(distinct, labels.size());
  for (size_t r = 0; r < n_rows; ++r) {
    const size_t j = index(labels[r]);
    ++c.count[j];
    for (size_t x = 0; x < d; ++x) c.centre[j * d + x] += data[r * d + x];
  }
  for (size_t j = 0; j < k; ++j)
    for (size_t x = 0; x < d; ++x) c.centre[j * d + x] /= static_cast<double>(c.count[j]);
  return c;
}

}  // namespace

// Entry j belongs to distinct[j]: labels 5, 3, 5 with distinct 3, 5 give {1} and {0, 2}.
std::vector<std::vector<size_t>> indices_by_class(Labels labels, const std::vector<int64_t>& distinct) {
  std::vector<std::vector<size_t>> out(distinct.size());
  LabelIndex index(distinct, labels.size());
  for (size_t i = 0; i < labels.size(); ++i) out[index(labels[i])].push_back(i);
  return out;
}

std::pair<double, double> clustering_homogeneity_completeness(Labels labels_true, Labels labels_pred) {
  Contingency c = contingency(labels_true, labels_pred);
  if (c.n == 0) return {0.0, 0.0};
  const double n = static_cast<double>(c.n);
  const double hc = entropy(c.a, n), hk = entropy(c.b, n);
  const double mi = mutual_information(c);
  // A single class has zero entropy, leaving nothing for the clusters to mix, so homogeneity is 1
  // by convention. Completeness is treated likewise when there is a single cluster.
  return {hc < kGuard ? 1.0 : mi / hc, hk < kGuard ? 1.0 : mi / hk};
}

// The harmonic mean of the two: h = 0.5 and c = 1 give 1 / 1.5, about 0.667.
double v_measure_from(double h, double c) { return h + c < kGuard ? 0.0 : (c * 2.0 * h) / (h + c); }

double normalized_mutual_info_score_core(Labels labels_true, Labels labels_pred) {
  Contingency c = contingency(labels_true, labels_pred);
  if (c.n == 0) return 0.0;
  const double n = static_cast<double>(c.n);
  // The geometric mean of the two entropies. It is zero as soon as either side is a single group,
  // and the score is then 0.
  const double r = std::sqrt(entropy(c.a, n) * entropy(c.b, n));
  return r < kGuard ? 0.0 : mutual_information(c) / r;
}

double adjusted_rand_score_core(Labels labels_true, Labels labels_pred) {
  Contingency c = contingency(labels_true, labels_pred);
  if (c.n < 2) return 0.0;
  double s = 0.0, a = 0.0, b = 0.0;
  for (const Contingency::Cell& cell : c.cells) s += static_cast<double>(comb2(cell.count));
  for (uint64_t v : c.a) a += static_cast<double>(comb2(v));
  for (uint64_t v : c.b) b += static_cast<double>(comb2(v));
  // The number of shared pairs expected by chance. Labels 0,0,1,1 against 0,0,1,2 give s = 1, a =
  // 2, b = 1 and six pairs in all, so e = 1/3, m = 1.5 and the score is about 0.571.
  const double e = a * b / std::max(static_cast<double>(comb2(c.n)), kGuard);
  const double m = (a + b) * 0.5;
  const double d = m - e;
  // Two partitions that are both one group, or both all singletons, leave no room between expected
  // and maximum agreement, so d is 0.
  return std::fabs(d) < kGuard ? 0.0 : (s - e) / d;
}

double fowlkes_mallows_score_core(Labels labels_true, Labels labels_pred) {
  // Pairs together in both partitions are the pairs within each cell; pairs
  // together in one partition are those within its class or cluster totals.
  Contingency c = contingency(labels_true, labels_pred);
  if (c.n < 2) return 0.0;
  uint64_t tp = 0, together_true = 0, together_pred = 0;
  for (const Contingency::Cell& cell : c.cells) tp += comb2(cell.count);
  for (uint64_t v : c.a) together_true += comb2(v);
  for (uint64_t v : c.b) together_pred += comb2(v);
  // This also protects the division: each shared pair is counted in both totals, so a non-zero tp
  // makes both non-zero.
  if (tp == 0) return 0.0;
  return static_cast<double>(tp) / std::sqrt(static_cast<double>(together_true) * static_cast<double>(together_pred));
}

double silhouette_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols) {
  require_one_label_per_row(data, labels, n_rows);
  if (n_rows < 2) return 0.0;
  const std::vector<int64_t> distinct = distinct_sorted(labels);
  if (labels.size() <= 1 || distinct.size() < 2) return 0.0;
  if (n_cols == 0) return 0.0;  // every distance is 0, so every value is
  const size_t d = n_cols;
  const std::vector<std::vector<size_t>> members = indices_by_class(labels, distinct);
  // Each cluster's rows copied together, in ascending position order, so the
  // inner loops stream through memory.
  std::vector<size_t> offset(members.size() + 1, 0);
  // Running starts: cluster sizes 2, 3, 1 give offsets 0, 2, 5, 6.
  for (size_t j = 0; j < members.size(); ++j) offset[j + 1] = offset[j] + members[j].size();
  std::vector<double> grouped(n_rows * d);
  std::vector<uint32_t> cluster_of(n_rows);
  for (size_t j = 0; j < members.size(); ++j)
    for (size_t m = 0; m < members[j].size(); ++m) {
      const size_t r = members[j][m];
      cluster_of[r] = static_cast<uint32_t>(j);
      std::copy_n(&data[r * d], d, &grouped[(offset[j] + m) * d]);
    }

  // Rows skipped below keep this 0. Each task writes only the entries of its own rows, so the
  // vector needs no lock.
  std::vector<double> value(n_rows, 0.0);
  ensure_pool();
  tbb::parallel_for(tbb::blocked_range<size_t>(0, n_rows, 16), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t i = range.begin(); i != range.end(); ++i) {
      sys::check_interrupt();  // a row: its distance to every row
      const size_t own = cluster_of[i];
      const size_t own_size = members[own].size();
      // A row alone in its cluster has no mean distance within it; skipping it also keeps count -
      // 1 below from being zero.
      if (own_size <= 1) continue;
      const double* xi = &data[i * d];
      double a = std::numeric_limits<double>::quiet_NaN();
      double b = std::numeric_limits<double>::infinity();
      for (size_t j = 0; j < members.size(); ++j) {
        double sum = 0.0;
        const double* rows = &grouped[offset[j] * d];
        const size_t count = members[j].size();
        if (j == own) {
          // The row itself is left out of the sum, matching the count - 1 divisor.
          for (size_t m = 0; m < count; ++m)
            if (members[j][m] != i) sum += distance(xi, rows + m * d, d);
          a = sum / static_cast<double>(count - 1);
        } else {
          for (size_t m = 0; m < count; ++m) sum += distance(xi, rows + m * d, d);
          const double mean = sum / static_cast<double>(count);
          if (mean < b) b = mean;
        }
      }
      // No other cluster had a finite mean distance, which happens when the distances overflow.
      if (std::isinf(b)) continue;
      const double h = std::isnan(a) ? b : std::max(a, b);
      // Ranges from -1 to 1 for finite a and b: a = 1, b = 4 give 0.75, and the reverse gives
      // -0.75.
      value[i] = h < kGuard ? 0.0 : (b - a) / h;
    }
  });
  double total = 0.0;
  for (double v : value) total += v;
  return total / static_cast<double>(n_rows);
}

double davies_bouldin_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols) {
  require_one_label_per_row(data, labels, n_rows);
  const std::vector<int64_t> distinct = distinct_sorted(labels);
  const size_t k = distinct.size();
  if (labels.size() <= 1 || k <= 1) return 0.0;
  if (n_cols == 0) return 0.0;
  const size_t d = n_cols;
  Centroids c = centroids(data, labels, n_rows, d, distinct);
  LabelIndex index(distinct, labels.size());
  std::vector<double> scatter(k, 0.0);
  for (size_t r = 0; r < n_rows; ++r) {
    const size_t j = index(labels[r]);
    scatter[j] += distance(&data[r * d], &c.centre[j * d], d);
  }
  // Now the mean distance of a cluster's rows from their centroid.
  for (size_t j = 0; j < k; ++j) scatter[j] /= static_cast<double>(c.count[j]);
  double total = 0.0;
  for (size_t a = 0; a < k; ++a) {
    double worst = 0.0;
    for (size_t b = 0; b < k; ++b) {
      if (b == a) continue;
      const double delta = distance(&c.centre[a * d], &c.centre[b * d], d);
      // Centroids that practically coincide would blow up the ratio, so the pair is left out; the
      // negated test leaves out a NaN distance too.
      if (!(delta >= kGuard)) continue;
      // Scatters 1 and 2 with centroids 6 apart give 0.5. The largest such ratio is the cluster's
      // share of the average.
      const double t = (scatter[a] + scatter[b]) / delta;
      if (t > worst) worst = t;
    }
    total += worst;
  }
  return total / static_cast<double>(k);
}

double calinski_harabasz_score_core(Values data, Labels labels, size_t n_rows, size_t n_cols) {
  require_one_label_per_row(data, labels, n_rows);
  if (labels.size() <= 1) return 0.0;
  const std::vector<int64_t> distinct = distinct_sorted(labels);
  const size_t k = distinct.size();
  // Both bounds guard the final divisors, k - 1 and n_rows - k.
  if (!(k >= 2 && k < n_rows)) return 0.0;
  if (n_cols == 0) return 0.0;
  const size_t d = n_cols;
  Centroids c = centroids(data, labels, n_rows, d, distinct);
  std::vector<double> mean(d, 0.0);
  for (size_t r = 0; r < n_rows; ++r)
    for (size_t x = 0; x < d; ++x) mean[x] += data[r * d + x];
  for (size_t x = 0; x < d; ++x) mean[x] /= static_cast<double>(n_rows);
  double between = 0.0;
  for (size_t j = 0; j < k; ++j) {
    double s = 0.0;
    for (size_t x = 0; x < d; ++x) {
      const double v = c.centre[j * d + x] - mean[x];
      s += v * v;
    }
    // Weighted by cluster size, as if each row stood at its centroid.
    between += static_cast<double>(c.count[j]) * s;
  }
  LabelIndex index(distinct, labels.size());
  double within = 0.0;
  for (size_t r = 0; r < n_rows; ++r) {
    const size_t j = index(labels[r]);
    double s = 0.0;
    for (size_t x = 0; x < d; ++x) {
      const double v = data[r * d + x] - c.centre[j * d + x];
      s += v * v;
    }
    within += s;
  }
  // Every row sits on its centroid, or nearly so, and the ratio has no usable divisor.
  if (within < kGuard) return 0.0;
  // Each sum is divided by its degrees of freedom: between = 30 with k = 3 and within = 14 with 10
  // rows give 15 / 2 = 7.5.
  return (between / static_cast<double>(k - 1)) / (within / static_cast<double>(n_rows - k));
}

}  // namespace zq::ml::metrics
