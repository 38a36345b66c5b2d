// The density family's estimation and group order as pure functions, and
// the frame every density renderer shares: range and grid, canvas, title,
// y ticks, axes and titles, x ticks, legend, hover data and page tail.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/kde/options.hpp"

namespace zq::plot {

// Every k-th sample from the first, k = n div 50 from 51 samples on.
size_t kde_stride(size_t n);
// The kernel mean of the (thinned) samples at each grid value; a bandwidth
// of 0 or below (or NaN) takes the automatic rule.
std::vector<double> kde_evaluate(std::span<const double> samples, std::span<const double> grid, double bandwidth);
std::vector<std::vector<double>> kde_curves_for_groups(std::span<const KdeGroup> groups,
                                                       std::span<const double> grid, double bandwidth);
// The groups in display order; means sort with the shared NaN-last sort.
std::vector<KdeGroup> kde_group_means_order(const KdeOptions& options);
std::vector<std::string> kde_group_names(std::span<const KdeGroup> groups);
std::vector<ScreenPoint> kde_curve_to_points(std::span<const double> grid, std::span<const double> curve,
                                             size_t first, size_t end, int32_t left, int32_t top, int32_t width,
                                             int32_t height, const PaddedRange& range, double ymax);

// Trapezoid area of y over x.
double kde_trapezoid_area(std::span<const double> y, std::span<const double> x);
// The running trapezoid integral, as long as y.
std::vector<double> kde_cumulative_trapezoid(std::span<const double> y, std::span<const double> x);
std::vector<std::vector<double>> kde_area_normalized_curves(std::span<const KdeGroup> groups,
                                                            std::span<const double> grid, double bandwidth);

struct KdeHistogram {
  std::vector<double> densities;
  double max = 0.0;
};
KdeHistogram kde_histogram_density(std::span<const double> values, double lo, double hi, uint64_t n);

// Largest value of the curves (NaN never wins); 1e-12 when none is above 0.
double kde_curves_max(std::span<const std::vector<double>> curves);

// A density page between its steps: the groups and the grid first, then the
// canvas once the renderer knows its y range.
struct KdePage {
  std::vector<KdeGroup> groups;
  PaddedRange range;  // the x axis' ends
  ValueAxis x_axis;
  std::vector<double> grid;
  ChartCanvas canvas;
  int32_t bottom = 0;
};
// Groups, range, x axis and grid of at least `grid_min` points; none when
// there is no group or no finite sample (no page id is taken then). The x
// axis keeps seven ticks over the samples' padded range while they tell the
// truth, else it is the general axis over that range, and the range and
// grid are the axis'.
std::optional<KdePage> kde_page_prepare(const KdeOptions& options, uint64_t grid_min);
// The plot's width: the legend's room taken when there are groups to list.
int32_t kde_plot_width(const KdeOptions& options, size_t groups);
// Page id, head, SVG root, title, y ticks from 0 to ymax, axes, axis titles;
// returns the density at the top of the y axis that marks are scaled by
// (ymax while its five steps tell the truth, else the general axis' top).
// `height_cut` is what the plot height leaves of the chart height.
double kde_page_open(KdePage& page, const KdeOptions& options, double ymax, int32_t height_cut, size_t reserve,
                     std::string_view y_title);
// The x ticks, the legend (two or more groups), hover data and tail.
std::string kde_page_finish(KdePage& page, const KdeOptions& options);

uint32_t kde_colour(const KdeOptions& options, size_t i);
std::vector<ScreenPoint> kde_points_of(const KdePage& page, std::span<const double> curve, double ymax);
// "<g data-series="{i}">".
void kde_group_open(std::string& out, size_t i);
// One group per curve: the filled area (when `filled`) at `fill_opacity`,
// then the 2-pixel line.
void kde_write_curve_groups(KdePage& page, const KdeOptions& options, std::span<const std::vector<double>> curves,
                            double ymax, double fill_opacity, bool filled);
// The page text reservation: `per_point` bytes per group and point.
size_t kde_reserve(const KdePage& page, size_t points, size_t per_point, size_t fixed);

}  // namespace zq::plot
