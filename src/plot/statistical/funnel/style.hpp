// The funnel's texts where they differ from the frame's roles: stage names
// beside a stage (the on-mark font in the legend's ink), the share and value
// columns in the legend's ink, and the drop-off between stages.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr TextRole kStageNameBeside = {kFrameStyle.on_mark.font, kLegendText};
inline constexpr TextRole kStageNumberText = {kFrameStyle.value.font, kLegendText};
inline constexpr TextRole kDropOffText = {{kSansFace, 9, 700}, fixed_ink(0xdc2626)};

}  // namespace zq::plot
