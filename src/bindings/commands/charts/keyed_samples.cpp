#include "bindings/commands/charts/keyed_samples.hpp"

#include "bindings/commands/charts/option_views.hpp"

namespace zq::charts {

namespace {

std::span<const std::string> sample_keys(const All& o) {
  const auto categories = view(o.data.categories);
  return categories.empty() ? view(o.data.labels) : categories;
}

}  // namespace

bool has_sample_keys(const All& o) { return !sample_keys(o).empty(); }

KeyedSamples keyed_samples_of(const All& o) {
  KeyedSamples s;
  const auto keys = sample_keys(o);
  const auto values = view(o.data.values);
  const auto rows = view(o.data.series);
  if (!values.empty() || rows.empty()) {
    s.key_view = keys;
    s.value_view = values;
    return s;
  }
  size_t total = 0;
  for (const auto& row : rows) total += row.size();
  s.keys.reserve(total);
  s.values.reserve(total);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string name = r < keys.size() ? keys[r] : "G" + std::to_string(r + 1);
    s.keys.insert(s.keys.end(), rows[r].size(), name);
    s.values.insert(s.values.end(), rows[r].begin(), rows[r].end());
  }
  s.key_view = s.keys;
  s.value_view = s.values;
  return s;
}

}  // namespace zq::charts
