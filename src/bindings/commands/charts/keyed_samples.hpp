// The labelled samples the density families (violins, density curves,
// ridgelines) read from one call's options.
#pragma once
#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// The labelled samples of the density families. The key list is
// `categories` when given, else `labels`; without `values`, row r of
// `series` holds the samples of key r (named by `series_names` past the key
// list's end, as a table's columns name its rows, then "G{r+1}").
struct KeyedSamples {
  std::vector<std::string> keys;  // filled only when derived from the rows
  std::vector<double> values;     // filled only when derived from the rows
  std::span<const std::string> key_view;
  std::span<const double> value_view;
};
KeyedSamples keyed_samples_of(const All& options);
// Samples keyed by `categories` with `labels` beside them: the labels name
// the groups to draw and their order, so the samples are laid out group by
// group in that order (a group no label names is not drawn). A label whose
// group has no sample is reported as the command's error, naming it, and
// false returned.
bool order_by_labels(std::span<const std::string> keys, std::span<const double> values,
                     std::span<const std::string> labels, std::vector<std::string>& out_keys,
                     std::vector<double>& out_values);
// True when the call gave a key list (`categories` or `labels`).
bool has_sample_keys(const All& options);

// The rows as flat labelled samples: row r adds rows[r].size() copies of
// name_of(r) to `keys` and its samples to `values`, row after row. With
// `keep_empty_rows` an empty row adds its name once with a NaN sample, so it
// still names a category, one that holds no finite value.
template <class NameOf>
void flatten_sample_rows(std::span<const std::vector<double>> rows, NameOf&& name_of, std::vector<std::string>& keys,
                         std::vector<double>& values, bool keep_empty_rows = false) {
  size_t total = 0;
  for (const auto& row : rows) total += std::max<size_t>(row.size(), keep_empty_rows ? 1 : 0);
  keys.reserve(total);
  values.reserve(total);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string name = name_of(r);
    if (rows[r].empty() && keep_empty_rows) {
      keys.push_back(name);
      values.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    keys.insert(keys.end(), rows[r].size(), name);
    values.insert(values.end(), rows[r].begin(), rows[r].end());
  }
}

}  // namespace zq::charts
