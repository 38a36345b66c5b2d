#include "plot/statistical/common/sort_order.hpp"

#include <algorithm>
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

void sort_values_nan_last(std::span<double> values) {
  // NaN to the back first (order kept), then a plain comparison on the rest,
  // which the compiler can inline.
  auto numbers_end = std::stable_partition(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
  std::stable_sort(values.begin(), numbers_end, [](double x, double y) { return x < y; });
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
