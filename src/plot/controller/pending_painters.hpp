// Painters, renderers and hit-point functions of kinds whose drawing lands
// with other families: the maps and the globe. Each does nothing until its
// owner replaces it here; the built-in groups register them by these names.
#pragma once
#include "plot/controller/chart_fn_types.hpp"

#include <optional>
#include <string_view>

namespace zq::plot::pending {

// The globe (kind 23).
void globe_paint(const Plot3dPaintInput*);
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&);

}  // namespace zq::plot::pending
