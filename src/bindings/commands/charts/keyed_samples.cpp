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
  flatten_sample_rows(
      rows, [&](size_t r) { return r < keys.size() ? keys[r] : "G" + std::to_string(r + 1); }, s.keys, s.values);
  s.key_view = s.keys;
  s.value_view = s.values;
  return s;
}

}  // namespace zq::charts
