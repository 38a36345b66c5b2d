// The parallel family's texts: axis names in the title's face, range ends
// small under and over their axes, the colour bar's bold name.
#pragma once
#include <cstdint>

#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// An axis's name under it.
inline constexpr FontRole kParallelNameFont = {kTitleFace, 10};
// The lowest and highest value of an axis, at its ends.
inline constexpr FontRole kParallelRangeFont = {kSansFace, 8};
// The colour bar's axis name.
inline constexpr FontRole kParallelBarNameFont = {kSansFace, 10, 600};
// The colour bar's end values: the tick font in a slate ink.
inline constexpr TextRole kParallelBarEndText = {kFrameStyle.tick.font, fixed_ink(0x64748b)};

}  // namespace zq::plot
