// The pie, funnel and sunburst 3D charts: labelled values the page draws
// around the canvas centre (no scene cube). Point k carries its index as x,
// as colour and (pie, funnel) as y; z is the value.
#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/chart3d_page.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::charts {

namespace {

enum : uint8_t { kPie = 7, kFunnel = 12, kSunburst = 13 };

// Labels and values reordered together by `sort_order`, cut to the shorter.
std::string sorted_shares_page(const All& o, uint8_t mode, const std::array<std::string_view, 3>& axes,
                               plot::ChartSize size) {
  plot::SortedLabelsValues s =
      plot::apply_sort_order(view(o.data.labels), view(o.data.values), text_or(o.style.sort_order, "none"));
  const size_t n = std::min(s.labels.size(), s.values.size());
  s.labels.resize(n);
  std::vector<double> index(n);
  for (size_t k = 0; k < n; ++k) index[k] = static_cast<double>(k);
  return chart3d_options_page(o, mode, index, index, std::span<const double>(s.values).first(n), axes, index,
                              s.labels, size);
}

}  // namespace

std::string pie3d_chart_page(const All& o) {
  report_below_zero(view(o.data.labels), view(o.data.values), "a pie needs shares of 0 or more");
  return sorted_shares_page(o, kPie, {"", "", ""}, plot::kBuildPie3dChart.size);
}

std::string funnel3d_chart_page(const All& o) {
  report_below_zero(view(o.data.labels), view(o.data.values), "a funnel needs stage values of 0 or more");
  return sorted_shares_page(o, kFunnel, {"", "Stage", "Value"}, plot::kBuildFunnel3dChart.size);
}

// A node's depth is its parent's plus one when the parent came earlier (the
// latest node of that name counts), else 1.
std::string sunburst3d_chart_page(const All& o) {
  const auto labels = view(o.data.labels), parents = view(o.data.parents);
  const auto values = view(o.data.values);
  const size_t n = std::min({labels.size(), parents.size(), values.size()});
  report_below_zero(labels, values, "a sunburst needs values of 0 or more");
  std::unordered_map<std::string_view, uint64_t> depth_of{{std::string_view(), 0}};
  std::vector<double> index(n), depth(n);
  for (size_t k = 0; k < n; ++k) {
    const auto parent = depth_of.find(parents[k]);
    const uint64_t d = parent != depth_of.end() ? parent->second + 1 : 1;
    depth_of[labels[k]] = d;
    index[k] = static_cast<double>(k);
    depth[k] = static_cast<double>(d);
  }
  return chart3d_options_page(o, kSunburst, index, depth, values.first(n), {"", "Ring", "Value"}, index,
                              labels.first(n), plot::kBuildSunburst3dChart.size);
}

std::string build_pie3d_chart_impl(std::string_view j) { return pie3d_chart_page(read_command_options(j)); }
std::string build_funnel3d_chart_impl(std::string_view j) { return funnel3d_chart_page(read_command_options(j)); }
std::string build_sunburst3d_chart_impl(std::string_view j) { return sunburst3d_chart_page(read_command_options(j)); }

}  // namespace zq::charts
