// The line family's texts where they differ from the kit's frame
// (style_record.hpp); the framed styles' title, ticks, axis titles and legend
// are the frame's own.
#pragma once
#include "plot/statistical/common/style_record.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

// The category names under the points: the size is the style's own, written
// after the stack.
inline constexpr TextRole kLineCategory = {{kSansFace}, fixed_ink(0x6b7280)};

// The sparkline grid: its title (the title's stack, smaller, always in its
// dark form), each card's name and its last value.
inline constexpr TextRole kSparklineTitle = {{kTitleFace, 14, 700}, fixed_ink(kTitleText.dark)};
inline constexpr TextRole kSparklineName = {{kSansFace, 10, 600}, fixed_ink(0x475569)};
inline constexpr TextRole kSparklineLast = {{kSansFace, 10, 700}, fixed_ink(0x1f2937)};

}  // namespace zq::plot
