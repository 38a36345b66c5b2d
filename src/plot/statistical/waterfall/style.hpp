// The waterfall family's texts and lines where they differ from the kit's
// frame (style_record.hpp). A text in one of the frame's fonts takes that
// role's font from the page's record and only its ink from here; a text in
// a font of its own has its whole role here. The value ticks and the axis
// line are the frame's own.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The step names under upright bars, in the tick font, and the values over
// them, small, in the legend role's ink.
inline constexpr TextPair kWaterfallCaptionInk = fixed_ink(0x6b7280);
inline constexpr FontRole kWaterfallValueFont = {kSansFace, 8};

// The horizontal style: the step names left of the rows in the category
// font; the values after the bars' ends take the tick font and the value
// role's ink.
inline constexpr TextPair kWaterfallRowNameInk = fixed_ink(0x475569);

// The delta style: a step's share of the running total, bold, green rising
// and red falling.
inline constexpr TextRole kWaterfallRiseShare = {{kSansFace, 9, 700}, fixed_ink(0x10b981)};
inline constexpr TextRole kWaterfallFallShare = {{kSansFace, 9, 700}, fixed_ink(0xdc2626)};

// The value axis' gridlines and the line at zero across the plot.
inline constexpr StrokeRole kWaterfallGrid = {0xe2e8f0, "0.5"};
inline constexpr StrokeRole kWaterfallZeroLine = {0xcbd5e1, "0.8"};

}  // namespace zq::plot
