// The waterfall family's texts and lines where they differ from the kit's
// frame (style_record.hpp); its value ticks and axis line are the frame's own.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The step names under upright bars and the values over them (the value in
// the legend's ink, small).
inline constexpr TextRole kWaterfallCaption = {{kSansFace, 9}, fixed_ink(0x6b7280)};
inline constexpr TextRole kWaterfallValue = {{kSansFace, 8}, kLegendText};

// The horizontal style: the step names left of the rows and the values
// after the bars' ends.
inline constexpr TextRole kWaterfallRowName = {{kSansFace, 10}, fixed_ink(0x475569)};
inline constexpr TextRole kWaterfallRowValue = {{kSansFace, 9}, fixed_ink(0x374151)};

// The delta style: a step's share of the running total, bold, green rising
// and red falling.
inline constexpr TextRole kWaterfallRiseShare = {{kSansFace, 9, 700}, fixed_ink(0x10b981)};
inline constexpr TextRole kWaterfallFallShare = {{kSansFace, 9, 700}, fixed_ink(0xdc2626)};

// The value axis' gridlines and the line at zero across the plot.
inline constexpr StrokeRole kWaterfallGrid = {0xe2e8f0, "0.5"};
inline constexpr StrokeRole kWaterfallZeroLine = {0xcbd5e1, "0.8"};

}  // namespace zq::plot
