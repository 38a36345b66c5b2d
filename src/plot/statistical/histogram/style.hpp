// The histogram family's texts where they differ from the kit's frame
// (style_record.hpp): its edge ticks and the counts on the bins are in the
// frame's tick font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The deluxe style's edge texts on its dark plot: a slate that reads there.
inline constexpr TextPair kDeluxeHistogramTickInk = fixed_ink(0x64748b);

}  // namespace zq::plot
