// The lollipop family's texts: values, column names and ring labels in the
// title's face, row names a size up; the frame's roles where it draws them.
#pragma once
#include <cstdint>

#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// A value beside its pin.
inline constexpr TextRole kLollipopValueText = {{kTitleFace, 10}, fixed_ink(0x374151)};
// A category name below its column.
inline constexpr TextRole kLollipopColumnText = {{kTitleFace, 10}, fixed_ink(0x6b7280)};
// A row name left of a dot plot's row.
inline constexpr TextRole kLollipopRowText = {{kTitleFace, 11}, fixed_ink(0x374151)};
// A name outside the ring of a circular plot.
inline constexpr TextRole kLollipopRingText = {{kTitleFace, 10}, fixed_ink(0x475569)};
// A group's title in its frame, filled in the group's colour.
inline constexpr FontRole kLollipopGroupFont = {kTitleFace, 11, 600};
// The mean line's note on a diverging plot.
inline constexpr uint32_t kLollipopMeanInk = 0x64748b;

}  // namespace zq::plot
