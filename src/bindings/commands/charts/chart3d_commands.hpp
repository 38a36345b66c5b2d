// The 3D chart commands: options in, one 3D page out (empty when there is
// nothing to draw), never failing.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string scatter3d_chart_page(const All& options);
std::string bar3d_chart_page(const All& options);
std::string line3d_chart_page(const All& options);
std::string radar3d_chart_page(const All& options);
std::string lollipop3d_chart_page(const All& options);
std::string dumbbell3d_chart_page(const All& options);
std::string kde3d_chart_page(const All& options);
std::string violin3d_chart_page(const All& options);
std::string ridgeline3d_chart_page(const All& options);
std::string bubble3d_chart_page(const All& options);
std::string pie3d_chart_page(const All& options);
std::string funnel3d_chart_page(const All& options);
std::string sunburst3d_chart_page(const All& options);
std::string stacked_bar3d_chart_page(const All& options);
std::string candlestick3d_chart_page(const All& options);
std::string heatmap3d_chart_page(const All& options);
// Points clustered by DBSCAN (three coordinates), coloured by cluster.
std::string dbscan3d_chart_page(const All& options);

// The same from the options JSON text.
std::string build_scatter3d_chart_impl(std::string_view options_json);
std::string build_bar3d_chart_impl(std::string_view options_json);
std::string build_line3d_chart_impl(std::string_view options_json);
std::string build_radar3d_chart_impl(std::string_view options_json);
std::string build_lollipop3d_chart_impl(std::string_view options_json);
std::string build_dumbbell3d_chart_impl(std::string_view options_json);
std::string build_kde3d_chart_impl(std::string_view options_json);
std::string build_violin3d_chart_impl(std::string_view options_json);
std::string build_dbscan_chart_3d_impl(std::string_view options_json);
std::string build_ridgeline3d_chart_impl(std::string_view options_json);
std::string build_bubble3d_chart_impl(std::string_view options_json);
std::string build_pie3d_chart_impl(std::string_view options_json);
std::string build_funnel3d_chart_impl(std::string_view options_json);
std::string build_sunburst3d_chart_impl(std::string_view options_json);
std::string build_stacked_bar3d_chart_impl(std::string_view options_json);
std::string build_candlestick3d_chart_impl(std::string_view options_json);
std::string build_heatmap3d_chart_impl(std::string_view options_json);

// (v - offset) / scale for each value, three decimals from the exact result
// (halfway cases to the even digit); "NaN" for NaN and, so the text stays a
// script number, "Infinity" / "-Infinity".
std::vector<std::string> format_scaled_values(std::span<const double> values, double offset, double scale);

}  // namespace zq::charts
