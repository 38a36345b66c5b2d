// The ridgeline density step: categories in first-seen order (then sorted),
// one kernel density per category on a shared grid, and the row layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/ridgeline/options.hpp"

namespace zq::plot {

struct RidgelineDensities {
  std::vector<std::string> labels;
  std::vector<std::vector<double>> groups;
  std::vector<double> grid;
  std::vector<std::vector<double>> densities;
  double x_min = 0.0;
  double x_max = 0.0;
  double x_span = 1.0;
  double max_density = 1e-12;
  int32_t top = 0;
  int32_t left = 130;
  int32_t bottom_margin = 44;
  int32_t right_margin = 20;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  int32_t row_step = 1;
  int32_t ridge_height = 0;
  int32_t plot_bottom = 0;
  // The x axis: seven ticks over [x_min, x_max] while they tell the truth,
  // else the general axis, whose ends x_min and x_max then are.
  ValueAxis x_axis;
  LabelFit label_fit;  // of the category labels left of the ridges
};

// Categories sampled past this many values take every ceil(m / 40)-th value.
inline constexpr size_t kRidgelineSampleCap = 40;

// Values at positions 0, k, 2k, ...; k is at least 1.
std::vector<double> collect_strided_samples(std::span<const double> values, size_t k);
// The groups at `indices`, copied in that order.
std::vector<std::vector<double>> clone_groups_in_order(std::span<const size_t> indices,
                                                       std::span<const std::vector<double>> groups);

// None when no pair has a finite value. `overlap_override` replaces the
// options' overlap in the row layout (deluxe 0.8, spaced 0.05).
std::optional<RidgelineDensities> ridgeline_group_densities(const RidgelineOptions& options,
                                                            std::optional<double> overlap_override = std::nullopt);

// The x axis of a layout over the padded range [lo, hi] in a picture `width`
// px wide.
ValueAxis ridgeline_x_axis(const RidgelineDensities& layout, const PaddedRange& range, int32_t width);

// Ridge i's baseline: the top ridge keeps its full height inside the plot.
int32_t ridgeline_baseline(const RidgelineDensities& d, size_t i);

}  // namespace zq::plot
