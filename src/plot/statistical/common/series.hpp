// Named series as the multi-series families take them, and the few ways
// commands build and reorder them.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zq::plot {

struct SeriesRecord {
  std::string name;
  std::vector<double> values;
};

// One record per name; record c holds the flat values c*n ... c*n+n-1, 0.0
// past the end of the list.
std::vector<SeriesRecord> category_value_rows(std::span<const std::string> names, size_t n,
                                              std::span<const double> flat);

// One record per number list, in order: a copy of list i, named
// names[start + i] when that entry exists, else "S{start + i + 1}". Extra
// names are ignored.
std::vector<SeriesRecord> collect_label_value_records(std::span<const std::vector<double>> lists,
                                                      std::span<const std::string> names, size_t start);

// The same records in the same order, each with exactly perm.size() values:
// value k = values[perm[k]] when that index lies inside them, else 0.0.
std::vector<SeriesRecord> collect_series_labels_in_order(std::span<const SeriesRecord> records,
                                                         std::span<const size_t> perm);

}  // namespace zq::plot
