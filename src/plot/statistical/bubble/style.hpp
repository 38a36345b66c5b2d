// The bubble family's texts: the sign key a size above the legend, the
// colour bar's end values in a light slate.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The positive/negative key's words, in the legend's ink.
inline constexpr TextRole kBubbleKeyText = {{kSansFace, 11}, kFrameStyle.legend.ink};
// The colour bar's highest and lowest values.
inline constexpr TextRole kBubbleBarEndText = {kFrameStyle.axis_title.font, fixed_ink(0x94a3b8)};

}  // namespace zq::plot
