#include "ml/tree/binning.hpp"

#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq::ml::tree {

void require_row_count(std::size_t n_rows) {
  if (n_rows > 0xFFFFFFFFull) throw InputError("X has too many rows for a tree (at most 4294967295)");
}

void require_trainable(const linalg::MatrixView& x) {
  if (x.n_rows == 0) throw InputError(kNoRows);
  require_row_count(x.n_rows);
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(x.values[i]))
      throw InputError("X holds NaN or an infinity: trees need finite feature values");
}

std::vector<double> collect_feature_column(const linalg::MatrixView& x, std::size_t feature) {
  std::vector<double> col(x.n_rows);
  for (std::size_t r = 0; r < x.n_rows; ++r) col[r] = x.values[r * x.n_cols + feature];
  return col;
}

namespace {

// Ascending numeric order of finite doubles (and infinities) as unsigned
// keys: negative values flip every bit, others flip the sign bit.
std::uint64_t order_key(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) ? ~u : (u | (std::uint64_t{1} << 63));
}

double key_value(std::uint64_t k) {
  const std::uint64_t u = (k >> 63) ? (k & ~(std::uint64_t{1} << 63)) : ~k;
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Least-significant-digit radix sort of order keys in 11-bit digits; the
// counts of every digit come from one pass, and a digit every key shares
// costs no pass. `spare` is room of at least keys.size().
void radix_sort_keys(std::uint64_t* keys, std::size_t n, std::uint64_t* spare) {
  constexpr unsigned kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  constexpr unsigned kDigits = (64 + kBits - 1) / kBits;
  std::vector<std::size_t> count(kDigits * kBuckets, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (unsigned d = 0; d < kDigits; ++d) ++count[d * kBuckets + ((keys[i] >> (d * kBits)) & (kBuckets - 1))];
  std::uint64_t *from = keys, *to = spare;
  for (unsigned d = 0; d < kDigits; ++d) {
    const unsigned shift = d * kBits;
    std::size_t* c = count.data() + d * kBuckets;
    if (c[(from[0] >> shift) & (kBuckets - 1)] == n) continue;
    std::size_t at = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::size_t here = c[b];
      c[b] = at;
      at += here;
    }
    for (std::size_t i = 0; i < n; ++i) to[c[(from[i] >> shift) & (kBuckets - 1)]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys) std::copy(from, from + n, keys);
}

// Columns this long are first spread over buckets of equal value width,
// some kBucketKeys keys each: a bucket's radix sort then runs in cache.
constexpr std::size_t kBucketRows = 131072;
constexpr std::size_t kBucketKeys = 65536;

// A column's values in ascending numeric order, as the radix sort of all
// keys orders them (-0.0 before 0.0). A long column is scattered once into
// buckets by value, which follow the value order, and the buckets are
// sorted side by side, each while it is in cache.
void sort_values(std::vector<double>& v) {
  const std::size_t n = v.size();
  std::vector<std::uint64_t> keys(n), spare(n);
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const double low = *lo, width = *hi - *lo;
  const std::size_t buckets = n / kBucketKeys;
  const double scale = static_cast<double>(buckets) / width;
  if (n < kBucketRows || !(width > 0.0) || !std::isfinite(width) || !std::isfinite(scale)) {
    for (std::size_t i = 0; i < n; ++i) keys[i] = order_key(v[i]);
    radix_sort_keys(keys.data(), n, spare.data());
  } else {
    // Each step is monotone in v, so a larger value never lands in an
    // earlier bucket; -0.0 and 0.0 share one.
    auto bucket_of = [&](double x) { return std::min(buckets - 1, static_cast<std::size_t>((x - low) * scale)); };
    std::vector<std::size_t> start(buckets + 1, 0);
    for (double x : v) ++start[bucket_of(x) + 1];
    for (std::size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
    std::vector<std::size_t> at(start.begin(), start.end() - 1);
    for (double x : v) keys[at[bucket_of(x)]++] = order_key(x);
    linalg::for_each_index(buckets, [&](std::size_t b) {
      radix_sort_keys(keys.data() + start[b], start[b + 1] - start[b], spare.data() + start[b]);
    });
  }
  for (std::size_t i = 0; i < n; ++i) v[i] = key_value(keys[i]);
}

// Thresholds of one column's values (taken over and sorted in place).
std::vector<double> column_thresholds(std::vector<double> s) {
  if (s.size() < 2) return {kLastThreshold};
  if (s.size() < 256) {
    std::sort(s.begin(), s.end());
  } else {
    sort_values(s);
  }
  // Numeric equality keeps -0.0 and 0.0 as one value.
  s.erase(std::unique(s.begin(), s.end(), [](double a, double b) { return a == b; }), s.end());
  const std::size_t u = s.size();
  if (u < 2) return {kLastThreshold};
  const std::size_t n = std::min(u, kMaxBins);
  const double ratio = static_cast<double>(u) / static_cast<double>(n);
  std::vector<double> out(n);
  for (std::size_t j = 0; j + 1 < n; ++j) {
    // (j + 1) * ratio is at most u, so the truncation is in range.
    const std::size_t pos = std::min(u - 1, static_cast<std::size_t>(static_cast<double>(j + 1) * ratio));
    out[j] = threshold_between(s[pos - 1], s[pos]);
  }
  out[n - 1] = kLastThreshold;
  return out;
}

}  // namespace

std::vector<double> compute_feature_thresholds(const linalg::MatrixView& x, std::size_t feature) {
  return column_thresholds(collect_feature_column(x, feature));
}

std::size_t bin_code(std::span<const double> t, double x) {
  std::size_t base = 0, size = t.size();
  while (size > 1) {
    const std::size_t half = size / 2;
    if (t[base + half] < x) base += half;
    size -= half;
  }
  return base + (t[base] < x ? 1 : 0);
}

void bin_feature_column(const linalg::MatrixView& x, std::size_t feature, std::span<const double> thresholds,
                        std::uint8_t* out) {
  for (std::size_t r = 0; r < x.n_rows; ++r) {
    // Finite values (checked by the fits) never pass the last threshold.
    const std::size_t code = bin_code(thresholds, x.values[r * x.n_cols + feature]);
    out[r] = static_cast<std::uint8_t>(std::min(code, thresholds.size() - 1));
  }
}

constexpr std::size_t kBinRows = 1024;

BinnedTreeData prepare_tree_data(const linalg::MatrixView& x) {
  BinnedTreeData d;
  d.n_features = x.n_cols;
  d.n_rows = x.n_rows;
  d.thresholds.resize(x.n_cols);
  linalg::for_each_index(x.n_cols, [&](std::size_t f) { d.thresholds[f] = compute_feature_thresholds(x, f); });
  d.bin_counts.resize(x.n_cols);
  for (std::size_t f = 0; f < x.n_cols; ++f) d.bin_counts[f] = d.thresholds[f].size();
  d.bins.resize(x.n_cols * x.n_rows);
  auto one = [&](std::size_t f) { bin_feature_column(x, f, d.thresholds[f], d.bins.data() + f * x.n_rows); };
  if (x.n_cols < 4) {
    for (std::size_t f = 0; f < x.n_cols; ++f) one(f);
  } else {
    // Blocks of whole rows read the matrix once, in order; each code is the
    // same whichever task writes it.
    linalg::for_blocks(x.n_rows, kBinRows, [&](std::size_t, std::size_t b, std::size_t e) {
      for (std::size_t f = 0; f < x.n_cols; ++f) {
        const std::span<const double> t = d.thresholds[f];
        std::uint8_t* out = d.bins.data() + f * x.n_rows;
        for (std::size_t r = b; r < e; ++r)
          out[r] = static_cast<std::uint8_t>(std::min(bin_code(t, x.values[r * x.n_cols + f]), t.size() - 1));
      }
    });
  }
  return d;
}

}  // namespace zq::ml::tree
