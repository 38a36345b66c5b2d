// The sunburst family's texts: sector names (a size chosen by the ring's
// width) and the donut's total in its hole; none is a frame role's font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kSectorNameFont = {kSansFace};  // its size follows the ring
inline constexpr TextRole kDonutTotalCaption = {{kTitleFace, 10}, fixed_ink(0x94a3b8)};
inline constexpr TextRole kDonutTotal = {{kTitleFace, 15, 700}, fixed_ink(0x1f2937)};

}  // namespace zq::plot
