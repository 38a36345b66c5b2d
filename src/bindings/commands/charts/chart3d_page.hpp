// The step every 3D chart command ends with: its point arrays, captions and
// names into the 3D page with the options' size and background, then the
// light finisher.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "plot/default/_3d/descriptor.hpp"

namespace zq::charts {

// Width and height from the options, else `size`; the chosen
// background, refused (builder default) when it could end the page's style
// rule. Empty when there is no point.
std::string chart3d_options_page(const All& options, uint8_t mode, std::span<const double> x,
                                 std::span<const double> y, std::span<const double> z,
                                 const std::array<std::string_view, 3>& axis_names,
                                 std::span<const double> color_indices, std::span<const std::string> labels,
                                 plot::ChartSize size = plot::kScene3dSize, std::string_view extra_script = {});

// `x_label` and `y_label` (empty when absent) and `z_label` (else "Z").
std::array<std::string_view, 3> chart3d_captions(const All& options);

}  // namespace zq::charts
