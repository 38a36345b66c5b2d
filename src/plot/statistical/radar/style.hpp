// The radar family's texts: the ring values and the axis names, in the
// title's stack; neither is a frame role's font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kRadarRingValueFont = {kTitleFace, 9};
// The plain frame's axis names take the legend's ink that reads on the
// page; the deluxe frame's draw their own fill on its panel.
inline constexpr TextRole kRadarAxisName = {{kTitleFace, 11, 600}, kLegendText};

}  // namespace zq::plot
