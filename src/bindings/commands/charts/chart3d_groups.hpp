// Samples grouped by name and their Gaussian densities on one shared grid:
// the point arrays of the KDE, violin and ridgeline 3D charts.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zq::charts {

struct Chart3dGroup {
  std::string name;
  std::vector<double> values;
};

// Samples paired with names by position (the shorter list counts), groups in
// first-appearance order; no names (or none given) is one group "Series".
std::vector<Chart3dGroup> chart3d_group_values(std::optional<std::span<const std::string>> names,
                                               std::optional<std::span<const double>> values);

// Every group's samples, group after group.
std::vector<double> chart3d_flatten_values(const std::vector<Chart3dGroup>& groups);

// The groups' names in order, for the legend.
std::vector<std::string> chart3d_collect_names(const std::vector<Chart3dGroup>& groups);

struct Chart3dPoints {
  std::vector<double> x, y, z, groups;
};

// `grid` positions per group, group after group; absent when no sample. Each
// density sums its samples in input order, so the result never depends on
// the number of threads.
std::optional<Chart3dPoints> chart3d_group_densities(const std::vector<Chart3dGroup>& groups, size_t grid);

}  // namespace zq::charts
