// Which row and column labels a heatmap writes: where cells are closer than
// a label needs, only labels at least a label's pitch apart, the first one
// always; the cards name every cell.
#pragma once
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::plot {

// Centre to centre, for 9-pixel labels side by side (row labels one above
// the other).
inline constexpr double kHeatmapRowLabelPitch = 10.0;

// The horizontal pitch that keeps column labels slanted by `angle` degrees
// one row pitch apart across their slant.
inline double heatmap_slanted_label_pitch(int32_t angle) {
  const double s = std::sin(static_cast<double>(angle) * 3.14159265358979323846 / 180.0);
  return kHeatmapRowLabelPitch / std::max(std::fabs(s), 0.2);
}

// shown[k] for the cell between edges k and k + 1.
inline std::vector<bool> heatmap_thin_labels(std::span<const int32_t> edges, double pitch) {
  const size_t n = edges.empty() ? 0 : edges.size() - 1;
  std::vector<bool> shown(n, false);
  double last = -INFINITY;
  for (size_t k = 0; k < n; ++k) {
    const double centre = (static_cast<double>(edges[k]) + static_cast<double>(edges[k + 1])) / 2.0;
    if (centre - last >= pitch) {
      shown[k] = true;
      last = centre;
    }
  }
  return shown;
}

}  // namespace zq::plot
