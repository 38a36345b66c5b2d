// Painters, renderers and hit-point functions of kinds whose drawing lands
// with other families: the globe and the 3D charts. Each does nothing until its owner replaces it here; the
// built-in groups register them by these names.
#pragma once
#include "plot/controller/chart_fn_types.hpp"

#include <optional>
#include <string_view>

namespace zq::plot::pending {

// The globe (kind 23).
void globe_paint(const Plot3dPaintInput*);
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&);

// 3D line, scatter and bar (kinds 3 to 5 and 43 to 45).
void line3d_paint(const Plot3dPaintInput*);
void scatter3d_paint(const Plot3dPaintInput*);
void bar3d_paint(const Plot3dPaintInput*);
std::vector<HitPoint> line3d_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                        const PlotRect&);
std::vector<HitPoint> scatter3d_hit_points(std::span<const double>, double, std::span<const size_t>,
                                           const Camera3d&, const PlotRect&);
std::vector<HitPoint> bar3d_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                       const PlotRect&);

}  // namespace zq::plot::pending
