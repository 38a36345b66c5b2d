// The word cloud's texts: every word in the words' stack, bold, its size
// its weight's; the title in the frame's title font.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kWordFont = {kWordFace, 0, 700};

}  // namespace zq::plot
