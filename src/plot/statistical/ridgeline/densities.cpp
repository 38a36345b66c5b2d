#include "plot/statistical/ridgeline/densities.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/common/first_seen_groups.hpp"
#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::vector<double> collect_strided_samples(std::span<const double> values, size_t k) {
  k = std::max<size_t>(k, 1);
  std::vector<double> out;
  out.reserve(values.size() / k + 1);
  for (size_t i = 0; i < values.size(); i += k) out.push_back(values[i]);
  return out;
}

std::vector<std::vector<double>> clone_groups_in_order(std::span<const size_t> indices,
                                                       std::span<const std::vector<double>> groups) {
  return gather_vectors_by_index(indices, groups);
}

namespace {

std::vector<double> group_density(std::span<const double> group, std::span<const double> grid, double bandwidth) {
  const size_t stride =
      group.size() <= kRidgelineSampleCap ? 1 : (group.size() + kRidgelineSampleCap - 1) / kRidgelineSampleCap;
  const auto sample = collect_strided_samples(group, stride);
  const double h = bandwidth > 0.0 ? bandwidth : auto_bandwidth(sample);
  std::vector<double> curve;
  curve.reserve(grid.size());
  // The plain kernel mean over the sample: a thinned category is not scaled
  // by its stride, so a large category does not dwarf the others.
  for (double x : grid) curve.push_back(kernel_mean(sample, 1, x, h));
  return curve;
}

void lay_out_rows(RidgelineDensities& d, const RidgelineOptions& o, size_t k, double overlap) {
  d.top = o.title.empty() ? 0 : 36;
  d.right_margin = k < 2 ? 20 : 130;
  d.plot_width = sat_sum(int64_t{o.width} - (k < 2 ? 150 : 260));
  d.plot_height = sat_sum(int64_t{o.height} - d.top - 44);
  d.plot_bottom = sat_sum(int64_t{o.height} - 44);
  const double ov = std::isnan(overlap) ? 0.0 : std::clamp(overlap, 0.0, 2.0);
  // Rows leave room for the top ridge's extra height, so ridge 0 peaks at
  // `top` at most.
  const double step = std::trunc(static_cast<double>(d.plot_height) / (static_cast<double>(k) + ov));
  d.row_step = std::max<int32_t>(1, sat_i32(step));
  d.ridge_height = sat_i32((1.0 + ov) * d.row_step);
}

// The labels end 8 px left of the ridges, one per row: cut to 14 bytes
// while they fit, else thinned and shortened to the room.
void fit_row_labels(RidgelineDensities& d) {
  LabelFitRequest q;
  q.placement = LabelPlacement::Left;
  q.pitch = d.row_step;
  q.font_size = 13;  // measures 11 px text in weight 600
  q.byte_cut = 14;
  q.room = std::max(d.left - 8, 0);
  d.label_fit = fit_labels(d.labels, q);
}

}  // namespace

ValueAxis ridgeline_x_axis(const RidgelineDensities& d, const PaddedRange& range, int32_t width) {
  const double lo = range.lo, span = range.span;
  ValueAxisRequest q;
  q.data.include(lo);
  q.data.include(range.hi);
  q.proposal = {lo, span, 6, push_fixed2};
  q.font_size = 10;
  // Texts centred under the ends: the first in the left margin, the last in the right one.
  const int32_t right = sat_sum(int64_t{width} - d.left - d.plot_width);
  q.label_room = 2.0 * std::max(std::min(d.left, right), 0);
  q.extent_px = d.plot_width;
  q.suffix_from_1e4 = true;
  return value_axis(q);
}

std::optional<RidgelineDensities> ridgeline_group_densities(const RidgelineOptions& o,
                                                            std::optional<double> overlap_override) {
  if (o.values.empty() || o.labels.empty()) return std::nullopt;
  FirstSeenGroups seen = group_first_seen(o.labels, o.values, NonFinite::Keep);
  if (seen.names.empty()) return std::nullopt;
  std::vector<std::span<const double>> views(seen.samples.begin(), seen.samples.end());
  const auto range = padded_x_range(views);
  if (!range) return std::nullopt;

  std::vector<double> means;
  means.reserve(seen.samples.size());
  for (const auto& g : seen.samples) means.push_back(finite_mean(g));
  const auto order = sort_order_permutation(seen.names.size(), means, seen.names, o.sort_order);

  RidgelineDensities d;
  d.labels = gather_strings_by_index(order, seen.names);
  d.groups = clone_groups_in_order(order, seen.samples);
  lay_out_rows(d, o, d.groups.size(), overlap_override.value_or(o.overlap));
  fit_row_labels(d);
  d.x_axis = ridgeline_x_axis(d, *range, o.width);
  d.x_min = d.x_axis.kept ? range->lo : d.x_axis.min;
  d.x_span = d.x_axis.kept ? range->span : d.x_axis.span;
  d.x_max = d.x_axis.kept ? d.x_min + d.x_span : d.x_axis.max;
  const uint64_t g = std::max<uint64_t>(o.grid_points, 40);
  d.grid.reserve(g);
  for (uint64_t k = 0; k < g; ++k) {
    const double x = (static_cast<double>(k) * d.x_span) / static_cast<double>(g - 1) + d.x_min;
    // Near +-1.8e308 the product overflows: the same point between the ends.
    d.grid.push_back(std::isfinite(x) ? x
                                      : interpolate(d.x_min, d.x_max,
                                                    static_cast<double>(k) / static_cast<double>(g - 1)));
  }
  d.densities.reserve(d.groups.size());
  double peak = 0.0;
  for (const auto& group : d.groups) {
    d.densities.push_back(group_density(group, d.grid, o.bandwidth));
    for (double v : d.densities.back())
      if (v > peak) peak = v;
  }
  d.max_density = peak > 0.0 ? peak : 1e-12;  // wide data (1e13, 1e308) have densities far below 1e-12
  return d;
}

int32_t ridgeline_baseline(const RidgelineDensities& d, size_t i) {
  return sat_sum(int64_t{d.top} + d.ridge_height + static_cast<int64_t>(i) * d.row_step);
}

}  // namespace zq::plot
