#include "plot/statistical/histogram/binning.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace zq::plot {

namespace {

// Truncation to u64: negative gives 0, 2^64 and above the largest value.
uint64_t trunc_u64(double t) {
  if (!(t > 0.0)) return 0;
  if (t >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(t);
}

}  // namespace

uint64_t histogram_auto_bin_count(size_t value_count) {
  const double r = std::ceil(std::log2(static_cast<double>(value_count))) + 1.0;
  return static_cast<uint64_t>(std::clamp(r, 5.0, 128.0));  // a NaN cannot occur: value_count >= 1
}

uint64_t histogram_bin_count(uint64_t bins, size_t value_count) {
  if (bins == 0) return histogram_auto_bin_count(value_count);
  if (bins == 1) return 2;
  return std::min(bins, kHistogramMaxBins);
}

bool ValueRange::finite() const { return std::isfinite(min) && std::isfinite(max); }

ValueRange histogram_value_range(std::span<const double> values) {
  ValueRange r{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    if (v < r.min) r.min = v;  // a NaN never compares
    if (v > r.max) r.max = v;
  }
  return r;
}

ValueRange histogram_widen_finite(ValueRange r, std::span<const double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    if (v < r.min) r.min = v;
    if (v > r.max) r.max = v;
  }
  return r;
}

namespace {

// The width of one of n bins over the range; where max - min overflows
// (ends near +-1.8e308) it is taken in halves. A range however narrow
// for its magnitude (1 to 1 + 2^-50, 2^53 to 2^53 + 60) is binned over its
// own width, each bin at least two units in the last place of the range's
// largest end so that the edges stay distinct (the last edge may then
// reach past the largest value); one value gets bins 1e-12 wide.
double bin_width(double lo, double hi, uint64_t n) {
  const double d = hi - lo;
  if (!std::isfinite(d)) return (hi * 0.5 - lo * 0.5) / static_cast<double>(n) * 2.0;
  if (!(d > 0)) return 1e-12 / static_cast<double>(n);
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  const double least = 2.0 * (std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude);
  return std::max(d / static_cast<double>(n), least);
}

}  // namespace

std::vector<double> histogram_edges(ValueRange range, uint64_t n) {
  const double width = bin_width(range.min, range.max, n);
  std::vector<double> edges;
  edges.reserve(n + 1);
  for (uint64_t i = 0; i <= n; ++i) {
    double e = static_cast<double>(i) * width + range.min;
    if (!std::isfinite(e)) e = (static_cast<double>(i) * (width * 0.5) + range.min * 0.5) * 2.0;
    edges.push_back(std::isfinite(e) ? e : range.max);
  }
  return edges;
}

uint64_t histogram_bin_by_reciprocal(double v, double min, double inv, uint64_t n) {
  const double d = v - min;
  if (!std::isfinite(d)) return std::min(trunc_u64((v * 0.5 - min * 0.5) * (inv * 2.0)), n - 1);
  return std::min(trunc_u64(d * inv), n - 1);
}

uint64_t histogram_bin_by_division(double v, double first, double w, uint64_t n) {
  const double d = v - first;
  if (!std::isfinite(d)) return std::min(trunc_u64((v * 0.5 - first * 0.5) / (w * 0.5)), n - 1);
  return std::min(trunc_u64(d / w), n - 1);
}

HistogramBins histogram_bin_counts(std::span<const double> values, uint64_t bins) {
  if (values.empty()) return {};
  const ValueRange range = histogram_value_range(values);
  if (!range.finite()) return {};
  const uint64_t n = histogram_bin_count(bins, values.size());
  HistogramBins out;
  out.edges = histogram_edges(range, n);
  out.counts.assign(n, 0);
  const double inv = 1.0 / bin_width(range.min, range.max, n);
  for (double v : values) {
    if (std::isnan(v)) continue;
    ++out.counts[histogram_bin_by_reciprocal(v, range.min, inv, n)];
  }
  return out;
}

HistogramBins histogram_count_in_edges(std::span<const double> values, std::span<const double> edges) {
  HistogramBins out;
  out.edges.assign(edges.begin(), edges.end());
  const size_t k = edges.size();
  const uint64_t nb = k == 0 ? 0 : k - 1;
  out.counts.assign(nb, 0);
  if (k < 2 || values.empty()) return out;
  const double first = edges[0];
  const double w = bin_width(first, edges[k - 1], nb);
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    ++out.counts[histogram_bin_by_division(v, first, w, nb)];
  }
  return out;
}

std::vector<HistogramCell> histogram_cells(std::span<const double> values, std::span<const size_t> group_of,
                                           size_t group_count, std::span<const double> edges, CellOrder order) {
  std::vector<HistogramCell> out;
  if (edges.size() < 2 || group_count == 0) return out;
  const uint64_t n = edges.size() - 1;
  const double w = bin_width(edges[0], edges[n], n);
  const bool bin_major = order == CellOrder::BinMajor;
  std::vector<uint64_t> keys;
  keys.reserve(values.size());
  for (size_t j = 0; j < values.size(); ++j) {
    if (!std::isfinite(values[j])) continue;
    const uint64_t bin = histogram_bin_by_division(values[j], edges[0], w, n);
    keys.push_back(bin_major ? bin * group_count + group_of[j] : group_of[j] * n + bin);
  }
  std::sort(keys.begin(), keys.end());  // integer keys: no NaN reaches the comparison
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) ++j;
    const uint64_t k = keys[i];
    if (bin_major) out.push_back({k / group_count, static_cast<size_t>(k % group_count), j - i});
    else out.push_back({k % n, static_cast<size_t>(k / n), j - i});
    i = j;
  }
  return out;
}

HistogramGroups histogram_group_by_label(std::span<const std::string> labels, size_t value_count) {
  HistogramGroups out;
  out.group_of.reserve(value_count);
  // A hashed lookup gives the same first-appearance order as a scan of the
  // names found so far, without its cost when every label differs.
  std::unordered_map<std::string_view, size_t> index;
  for (size_t i = 0; i < value_count; ++i) {
    const std::string_view label = i < labels.size() ? std::string_view(labels[i]) : std::string_view();
    auto [it, fresh] = index.try_emplace(label, out.names.size());
    if (fresh) out.names.emplace_back(label);
    out.group_of.push_back(it->second);
  }
  return out;
}

}  // namespace zq::plot
