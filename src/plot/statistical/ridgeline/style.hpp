// The ridgeline family's texts where they differ from the frame's roles:
// its x tick values a size larger than the frame's ticks (in the tick
// role's ink), the deluxe frame's, and the category names beside the ridges.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kRidgelineTickFont = {kSansFace, 10};
inline constexpr TextRole kDeluxeRidgeTick = {{kSansFace, 10}, fixed_ink(0x475569)};
// The names beside the ridges: in the legend role's ink where the style
// keeps the plain one (RidgeLabelInk), else in the style's own.
inline constexpr FontRole kRidgeNameFont = {kTitleFace, 11, 600};

}  // namespace zq::plot
