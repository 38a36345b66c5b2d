// The slope family's texts: bold column headers above the rows, side labels
// in the tick font and the legend's ink.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// A column's header (and the diverging style's change header).
inline constexpr TextRole kSlopeHeaderText = {{kSansFace, 12, 700}, kFrameStyle.legend.ink};
// A row's "name (value)" beside its end of the slope.
inline constexpr TextRole kSlopeSideText = {kFrameStyle.tick.font, kFrameStyle.legend.ink};

}  // namespace zq::plot
