// The treemap family's tile texts: a tile's name and its share, their size
// following the tile's, the name semi-bold.
#pragma once
#include "plot/statistical/common/style_record.hpp"

namespace zq::plot {

inline constexpr FontRole kTileNameFont = {kSansFace, 0, 600};

}  // namespace zq::plot
