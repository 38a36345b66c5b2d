// The commands of the cluster charts: options JSON text in, page out, never
// failing; no points (or k = 0) give an empty text.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_kmeans_chart_impl(std::string_view options_json);
std::string kmeans_chart_page(const All& options);
std::string build_dbscan_chart_impl(std::string_view options_json);
std::string dbscan_chart_page(const All& options);

}  // namespace zq::charts
