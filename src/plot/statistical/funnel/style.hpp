// The funnel's one text outside the frame's roles: the drop-off between
// stages. (Stage names beside a stage are drawn in the on-mark role's font,
// the share and value columns in the value role's, both in the legend's ink.)
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr TextRole kDropOffText = {{kSansFace, 9, 700}, fixed_ink(0xdc2626)};

}  // namespace zq::plot
