// The dumbbell family's own texts.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

// The ranked style's bold position number in the margin.
inline constexpr FontRole kDumbbellRankFont = {kSansFace, 12, 700};

}  // namespace zq::plot
