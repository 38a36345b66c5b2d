/*
 * Settles which samples belong to which key for one call. Flat values are passed on as views of
 * the options where possible; given both categories and labels, they are regrouped in label order,
 * and rows of series are flattened into one key per sample. Derived lists are stored in the
 * result, and its views then point at them.
 */
#include "bindings/commands/charts/keyed_samples.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"

namespace zq::charts {

namespace {

std::span<const std::string> sample_keys(const All& o) {
  const auto categories = view(o.data.categories);
  return categories.empty() ? view(o.data.labels) : categories;
}

}  // namespace

bool order_by_labels(std::span<const std::string> keys, std::span<const double> values,
                     std::span<const std::string> labels, std::vector<std::string>& out_keys,
                     std::vector<double>& out_values) {
  const size_t n = std::min(keys.size(), values.size());
  std::unordered_map<std::string_view, std::vector<size_t>> samples_of;
  // Positions are stored in input order, so samples keep that order inside a group: keys a, b, a
  // with values 1, 2, 3 and labels b, a give 2, 1, 3.
  for (size_t i = 0; i < n; ++i) samples_of[keys[i]].push_back(i);
  std::unordered_set<std::string_view> placed;
  for (size_t g = 0; g < labels.size(); ++g) {
    // A repeated label is passed over, or its samples would be laid out twice.
    if (!placed.insert(labels[g]).second) continue;
    const auto it = samples_of.find(labels[g]);
    if (it == samples_of.end()) {
      report_command_error("labels[" + std::to_string(g) + "] is '" + labels[g] +
                           "', a group without samples: each label names a group of `categories` to draw, in order");
      // Groups placed before this stay in the output lists; the caller below uses them only on
      // true and otherwise keeps the ungrouped views.
      return false;
    }
    for (const size_t i : it->second) {
      out_keys.push_back(keys[i]);
      out_values.push_back(values[i]);
    }
  }
  return true;
}

bool has_sample_keys(const All& o) { return !sample_keys(o).empty(); }

KeyedSamples keyed_samples_of(const All& o) {
  // The views may point into the struct's own vectors, so a copy's views would still refer to the
  // original's.
  KeyedSamples s;
  const auto keys = sample_keys(o);
  const auto values = view(o.data.values);
  const auto rows = view(o.data.series);
  if (!values.empty() || rows.empty()) {
    s.key_view = keys;
    s.value_view = values;
    // Labels beside categories name the groups to draw, in their order.
    if (!view(o.data.categories).empty() && !view(o.data.labels).empty() && !values.empty() &&
        order_by_labels(keys, values, view(o.data.labels), s.keys, s.values)) {
      s.key_view = s.keys;
      s.value_view = s.values;
    }
    return s;
  }
  // A row is named by its key, else by its series' name (a table's column).
  const auto names = view(o.style.series_names);
  flatten_sample_rows(
      rows,
      [&](size_t r) {
        return r < keys.size() ? keys[r] : r < names.size() ? names[r] : "G" + std::to_string(r + 1);
      },
      s.keys, s.values);
  // Set after flattening, because views taken earlier would miss the vectors' growth.
  s.key_view = s.keys;
  s.value_view = s.values;
  return s;
}

}  // namespace zq::charts
