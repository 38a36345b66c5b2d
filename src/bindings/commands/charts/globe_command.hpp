// The globe: pins at longitude and latitude on a rotating Earth, one 3D
// page in the globe mode ("" when there is no point).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// Points from `lats`, `lons` and `values` (cut to the shortest), named by
// `point_labels`, else `labels`, else "Point 1" ... With neither `lats` nor
// `lons`, each label naming a country is pinned at that country's centre
// with its value.
std::string globe3d_page(const All& options);
std::string build_globe3d_chart_impl(std::string_view options_json);

// "Point " + (i + 1) for every i in [start, end).
std::vector<std::string> index_labels_one_based(size_t start, size_t end);

}  // namespace zq::charts
