// The radar family's texts: the ring values and the axis names, in the
// title's stack; neither is a frame role's font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kRadarRingValueFont = {kTitleFace, 9};
// The axis names: the plain frame's in the legend role's ink that reads on
// the page; the deluxe frame's in their own fill on its panel.
inline constexpr FontRole kRadarAxisNameFont = {kTitleFace, 11, 600};

}  // namespace zq::plot
