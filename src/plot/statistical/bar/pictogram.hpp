// Pictogram bars: each value as columns of small rounded squares, one square
// per `units_per_icon` units.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// Most icons one page draws (some 65 MB of page); above it the renderer
// draws nothing.
inline constexpr uint64_t kPictogramMaxIcons = 1000000;

// Entry i: values[i] / units rounded half away from zero, cut to 32 bits with
// saturation (NaN 0); i < n <= values.size().
std::vector<int32_t> pictogram_icon_counts(std::span<const double> values, double units_per_icon, size_t n);
// Entry i: ceil(icons / icons_per_column), at least 1 (no overflow for any count).
std::vector<int32_t> pictogram_column_counts(std::span<const double> values, double units_per_icon,
                                             int32_t icons_per_column, size_t n);
// The icons a pictogram of these options draws, summed in 64 bits.
uint64_t pictogram_icon_total(const BarOptions& options);

// "" when there are no label-value pairs or more than kPictogramMaxIcons icons.
std::string bar_render_pictogram(const BarOptions& options);

}  // namespace zq::plot
