// Violin statistics as pure functions: grouping, summaries, display order,
// the automatic bandwidth and the density curve on a value grid.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {

struct ViolinGroupSummary {
  std::string name;
  std::vector<double> values;         // input order, finite only
  std::vector<double> sorted_values;  // ascending
  double q1 = 0, median = 0, q3 = 0, mean = 0, min = 0, max = 0;
  uint64_t count = 0;
};

// (1 - f) * a + f * b between the order statistics at floor and ceil of
// q * (c - 1); 0 for an empty list.
double violin_quantile(std::span<const double> sorted, double q);

ViolinGroupSummary violin_sort_group_values(std::string name, std::vector<double> values);
// Groups in order of first appearance, each summarised.
std::vector<ViolinGroupSummary> violin_group_by_category(std::span<const std::string> labels,
                                                         std::span<const double> values);

// The groups in display order; source[i] is the first-appearance index of
// the group drawn at i.
struct OrderedViolinGroups {
  std::vector<ViolinGroupSummary> groups;
  std::vector<size_t> source;
};
OrderedViolinGroups violin_group_summary(std::vector<ViolinGroupSummary> groups, std::string_view sort_order);

double violin_bandwidth_silverman(std::span<const double> sorted_values, double bandwidth);
// steps + 1 densities at lo + (i / steps) * span over the ascending samples:
// the kernel sum without division by the count, samples four bandwidths or
// more away adding nothing.
std::vector<double> violin_kde_curve(double lo, double span, uint64_t steps, double h,
                                     std::span<const double> sorted_samples);

}  // namespace zq::plot
