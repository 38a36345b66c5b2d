/*
 * Sorts paired keys and values into one sample list per key in a single pass.
 */
#include "plot/statistical/common/first_seen_groups.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace zq::plot {

FirstSeenGroups group_first_seen(std::span<const std::string> keys, std::span<const double> values,
                                 NonFinite non_finite) {
  FirstSeenGroups g;
  const size_t n = std::min(keys.size(), values.size());
  std::unordered_map<std::string_view, size_t> index;
  for (size_t i = 0; i < n; ++i) {
    if (non_finite == NonFinite::Drop && !std::isfinite(values[i])) continue;
    // The candidate index is the size before the push, so it matches the new group's position. The
    // views point into `keys`, which stays put while names grows.
    auto [it, fresh] = index.try_emplace(keys[i], g.names.size());
    if (fresh) {
      g.names.push_back(keys[i]);
      g.samples.emplace_back();
    }
    g.samples[it->second].push_back(values[i]);
  }
  return g;
}

}  // namespace zq::plot
