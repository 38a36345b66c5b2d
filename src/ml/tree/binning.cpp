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

// Least-significant-digit radix sort in 11-bit digits; the counts of every
// digit come from one pass, and a digit every key shares costs no pass.
// Gives the order std::sort gives, apart from -0.0 and 0.0, which compare
// equal and come out -0.0 first.
void radix_sort(std::vector<double>& v) {
  constexpr unsigned kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  constexpr unsigned kDigits = (64 + kBits - 1) / kBits;
  const std::size_t n = v.size();
  std::vector<std::uint64_t> keys(n), spare(n);
  std::vector<std::size_t> count(kDigits * kBuckets, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t k = order_key(v[i]);
    keys[i] = k;
    for (unsigned d = 0; d < kDigits; ++d) ++count[d * kBuckets + ((k >> (d * kBits)) & (kBuckets - 1))];
  }
  for (unsigned d = 0; d < kDigits; ++d) {
    const unsigned shift = d * kBits;
    std::size_t* c = count.data() + d * kBuckets;
    if (c[(keys[0] >> shift) & (kBuckets - 1)] == n) continue;
    std::size_t at = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::size_t here = c[b];
      c[b] = at;
      at += here;
    }
    for (std::uint64_t k : keys) spare[c[(k >> shift) & (kBuckets - 1)]++] = k;
    keys.swap(spare);
  }
  for (std::size_t i = 0; i < n; ++i) v[i] = key_value(keys[i]);
}

}  // namespace

std::vector<double> compute_feature_thresholds(const linalg::MatrixView& x, std::size_t feature) {
  std::vector<double> s = collect_feature_column(x, feature);
  if (s.size() < 2) return {kLastThreshold};
  if (s.size() < 256) {
    std::sort(s.begin(), s.end());
  } else {
    radix_sort(s);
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
    out[j] = (s[pos - 1] + s[pos]) * 0.5;
  }
  out[n - 1] = kLastThreshold;
  return out;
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
