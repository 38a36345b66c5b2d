// The histogram family's texts where they differ from the kit's frame
// (style_record.hpp); its edge and count ticks are the frame's tick role.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The count printed on a bin (in white, written after the font).
inline constexpr FontRole kHistogramCount = {kSansFace, 9};

// The deluxe style's edge texts on its dark plot: the frame's tick font in
// a slate that reads there.
inline constexpr TextRole kDeluxeHistogramTick = {kFrameStyle.tick.font, fixed_ink(0x64748b)};

}  // namespace zq::plot
