// Sort order words ("asc", "desc", "alpha", "alpha_desc", ...) as index
// permutations, and the gathers that apply one permutation to any per-item list.
#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::plot {

// Stable; values in a total order with NaN last (in both directions), labels
// as byte strings. Any other word gives 0..n-1.
std::vector<size_t> sort_order_permutation(size_t n, std::span<const double> values,
                                           std::span<const std::string> labels, std::string_view word);

// The total orders of the sorts below: NaN after every number.
inline bool less_nan_last(double x, double y) { return !std::isnan(x) && (std::isnan(y) || x < y); }
inline bool greater_nan_last(double x, double y) { return !std::isnan(x) && (std::isnan(y) || x > y); }

// Sorts caller values ascending in place: stable, NaN last, so equal values
// (0.0 and -0.0 among them) keep their order.
void sort_values_nan_last(std::span<double> values);

struct SortedLabelsValues {
  std::vector<std::string> labels;
  std::vector<double> values;
};
struct SortedTwoSeries {
  std::vector<std::string> labels;
  std::vector<double> values;
  std::vector<std::string> extra;
};

// "" and "none" copy the lists whole; any other word cuts them to the shortest.
SortedLabelsValues apply_sort_order(std::span<const std::string> labels, std::span<const double> values,
                                    std::string_view word);
SortedTwoSeries apply_sort_order_two_series(std::span<const std::string> labels, std::span<const double> values,
                                            std::span<const std::string> extra, std::string_view word);

// A copy of source[i] for each index, in index order; every index < source.size().
template <class T>
std::vector<T> gather_by_index(std::span<const size_t> indices, std::span<const T> source) {
  std::vector<T> out;
  out.reserve(indices.size());
  for (size_t i : indices) out.push_back(source[i]);
  return out;
}

inline std::vector<double> gather_f64_by_index(std::span<const size_t> idx, std::span<const double> src) {
  return gather_by_index(idx, src);
}
inline std::vector<std::string> gather_strings_by_index(std::span<const size_t> idx,
                                                        std::span<const std::string> src) {
  return gather_by_index(idx, src);
}
inline std::vector<std::vector<double>> gather_vectors_by_index(std::span<const size_t> idx,
                                                                std::span<const std::vector<double>> src) {
  return gather_by_index(idx, src);
}
// Group statistics and named series records belong to their families; both
// are plain copyable records gathered the same way.
template <class BoxStats>
std::vector<BoxStats> gather_box_stats_by_index(std::span<const size_t> idx, std::span<const BoxStats> src) {
  return gather_by_index(idx, src);
}
template <class Series>
std::vector<Series> gather_named_series_by_index(std::span<const size_t> idx, std::span<const Series> src) {
  return gather_by_index(idx, src);
}

// The code of each name in the table, -1 when missing.
std::vector<int32_t> names_lookup_fold(std::span<const std::string> names,
                                       const std::unordered_map<std::string, int32_t>& table);

}  // namespace zq::plot
