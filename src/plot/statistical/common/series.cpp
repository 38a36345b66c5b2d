/*
 * Builds lists of named series as fresh copies, leaving the inputs untouched. Values without a
 * source stay 0.0 and missing names are numbered, so short input still gives full records.
 */
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

std::vector<SeriesRecord> category_value_rows(std::span<const std::string> names, size_t n,
                                              std::span<const double> flat) {
  std::vector<SeriesRecord> rows;
  rows.reserve(names.size());
  for (size_t c = 0; c < names.size(); ++c) {
    SeriesRecord row{names[c], std::vector<double>(n, 0.0)};
    size_t base;
    // A wrapped product could land inside flat, so on overflow the row keeps its zeros. With n = 3
    // and 7 flat values, row 2 starts at 6 and becomes one value and two zeros.
    if (!__builtin_mul_overflow(c, n, &base) && base < flat.size()) {
      for (size_t k = 0; k < n && base + k < flat.size(); ++k) row.values[k] = flat[base + k];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<SeriesRecord> collect_label_value_records(std::span<const std::vector<double>> lists,
                                                      std::span<const std::string> names, size_t start) {
  std::vector<SeriesRecord> out;
  out.reserve(lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    const size_t k = start + i;
    // With start = 2 and three names, list 0 takes names[2] and list 1 becomes S4.
    std::string name = k < names.size() ? names[k] : "S" + std::to_string(k + 1);
    out.push_back(SeriesRecord{std::move(name), lists[i]});
  }
  return out;
}

std::vector<SeriesRecord> collect_series_labels_in_order(std::span<const SeriesRecord> records,
                                                         std::span<const size_t> perm) {
  std::vector<SeriesRecord> out;
  out.reserve(records.size());
  for (const SeriesRecord& r : records) {
    SeriesRecord moved{r.name, std::vector<double>(perm.size(), 0.0)};
    for (size_t k = 0; k < perm.size(); ++k) {
      // Indices may repeat or be left out: perm {2, 0} on values {5, 7} gives {0, 5}.
      if (perm[k] < r.values.size()) moved.values[k] = r.values[perm[k]];
    }
    out.push_back(std::move(moved));
  }
  return out;
}

}  // namespace zq::plot
