#include "plot/statistical/common/sort_order.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace zq::plot {

namespace {

enum class Order { Keep, Asc, Desc, Alpha, AlphaDesc };

Order order_of(std::string_view w) {
  if (w == "asc" || w == "ascending") return Order::Asc;
  if (w == "desc" || w == "descending") return Order::Desc;
  if (w == "alpha" || w == "alphabetical") return Order::Alpha;
  if (w == "alpha_desc") return Order::AlphaDesc;
  return Order::Keep;
}

bool keeps_everything(std::string_view w) { return w.empty() || w == "none"; }

}  // namespace

std::vector<size_t> sort_order_permutation(size_t n, std::span<const double> values,
                                           std::span<const std::string> labels, std::string_view word) {
  std::vector<size_t> idx(n);
  std::iota(idx.begin(), idx.end(), size_t{0});
  if (n < 2) return idx;
  // A plain < on NaN is no strict weak order; NaN goes last in either direction.
  auto asc = [&](size_t a, size_t b) { return less_nan_last(values[a], values[b]); };
  auto desc = [&](size_t a, size_t b) { return greater_nan_last(values[a], values[b]); };
  // std::string's compare is byte-wise unsigned (char_traits<char>).
  auto alpha = [&](size_t a, size_t b) { return labels[a] < labels[b]; };
  auto alpha_desc = [&](size_t a, size_t b) { return labels[b] < labels[a]; };
  switch (order_of(word)) {
    case Order::Asc: std::stable_sort(idx.begin(), idx.end(), asc); break;
    case Order::Desc: std::stable_sort(idx.begin(), idx.end(), desc); break;
    case Order::Alpha: std::stable_sort(idx.begin(), idx.end(), alpha); break;
    case Order::AlphaDesc: std::stable_sort(idx.begin(), idx.end(), alpha_desc); break;
    case Order::Keep: break;
  }
  return idx;
}

namespace {

// An unsigned key whose order is the order of the numbers, both zeros
// sharing one key (they compare equal, so a stable sort keeps them as given).
uint64_t order_key(double x) {
  if (x == 0.0) return uint64_t{1} << 63;
  const uint64_t u = std::bit_cast<uint64_t>(x);
  return (u >> 63) ? ~u : u | (uint64_t{1} << 63);
}

// Least-significant-digit radix sort by order_key, 8 bits a pass: stable, so
// the result is exactly that of a stable comparison sort with <. Passes in
// which every key has the same digit are skipped.
void radix_sort_numbers(std::span<double> values) {
  const size_t n = values.size();
  std::vector<double> buffer(n);
  std::span<double> from = values, to = buffer;
  std::vector<uint64_t> keys(n), next_keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = order_key(values[i]);
  for (int shift = 0; shift < 64; shift += 8) {
    size_t count[257] = {};
    for (uint64_t k : keys) ++count[((k >> shift) & 0xFF) + 1];
    if (std::find(count + 1, count + 257, n) != count + 257) continue;  // one digit for all
    for (int d = 0; d < 256; ++d) count[d + 1] += count[d];
    for (size_t i = 0; i < n; ++i) {
      const size_t at = count[(keys[i] >> shift) & 0xFF]++;
      to[at] = from[i];
      next_keys[at] = keys[i];
    }
    std::swap(from, to);
    keys.swap(next_keys);
  }
  if (from.data() != values.data()) std::copy(from.begin(), from.end(), values.begin());
}

}  // namespace

void sort_values_nan_last(std::span<double> values) {
  // NaN to the back first (order kept), then the numbers alone.
  auto numbers_end = std::stable_partition(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
  std::span<double> numbers(values.begin(), numbers_end);
  if (numbers.size() < 512) std::stable_sort(numbers.begin(), numbers.end(), [](double x, double y) { return x < y; });
  else radix_sort_numbers(numbers);
}

SortedLabelsValues apply_sort_order(std::span<const std::string> labels, std::span<const double> values,
                                    std::string_view word) {
  if (keeps_everything(word))
    return {std::vector<std::string>(labels.begin(), labels.end()), std::vector<double>(values.begin(), values.end())};
  size_t n = std::min(labels.size(), values.size());
  std::vector<size_t> p = sort_order_permutation(n, values, labels, word);
  return {gather_strings_by_index(p, labels), gather_f64_by_index(p, values)};
}

SortedTwoSeries apply_sort_order_two_series(std::span<const std::string> labels, std::span<const double> values,
                                            std::span<const std::string> extra, std::string_view word) {
  if (keeps_everything(word))
    return {std::vector<std::string>(labels.begin(), labels.end()), std::vector<double>(values.begin(), values.end()),
            std::vector<std::string>(extra.begin(), extra.end())};
  size_t n = std::min({extra.size(), values.size(), labels.size()});
  std::vector<size_t> p = sort_order_permutation(n, values, labels, word);
  return {gather_strings_by_index(p, labels), gather_f64_by_index(p, values), gather_strings_by_index(p, extra)};
}

std::vector<int32_t> names_lookup_fold(std::span<const std::string> names,
                                       const std::unordered_map<std::string, int32_t>& table) {
  std::vector<int32_t> out;
  out.reserve(names.size());
  for (const std::string& name : names) {
    auto it = table.find(name);
    out.push_back(it == table.end() ? -1 : it->second);
  }
  return out;
}

}  // namespace zq::plot
