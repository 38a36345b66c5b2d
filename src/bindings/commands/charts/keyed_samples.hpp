// The labelled samples the density families (violins, density curves,
// ridgelines) read from one call's options.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// The labelled samples of the density families. The key list is
// `categories` when given, else `labels`; without `values`, row r of
// `series` holds the samples of key r ("G{r+1}" past the key list's end).
struct KeyedSamples {
  std::vector<std::string> keys;  // filled only when derived from the rows
  std::vector<double> values;     // filled only when derived from the rows
  std::span<const std::string> key_view;
  std::span<const double> value_view;
};
KeyedSamples keyed_samples_of(const All& options);
// True when the call gave a key list (`categories` or `labels`).
bool has_sample_keys(const All& options);

}  // namespace zq::charts
