// The box styles drawn by their own renderers; each returns the whole page,
// or the empty text when it has nothing to draw.
#pragma once
#include <string>

#include "plot/statistical/boxplot/box_options.hpp"

namespace zq::plot {

// Boxes lying along a horizontal value axis, categories stacked downward.
std::string boxplot_render_horizontal(const BoxplotOptions& options);
// Nested letter-value boxes, `boxen_depth` levels (2 to 7).
std::string boxplot_render_boxen(const BoxplotOptions& options);
// Every value as a jittered dot, the median as a dashed line.
std::string boxplot_render_strip(const BoxplotOptions& options);
// A mirrored density outline around a narrow box.
std::string boxplot_render_violin(const BoxplotOptions& options);
// One box per series and category from `series`, side by side.
std::string boxplot_render_grouped(const BoxplotOptions& options);
// Boxes coloured along a seven-stop ramp from red to purple.
std::string boxplot_render_rainbow(const BoxplotOptions& options);

}  // namespace zq::plot
