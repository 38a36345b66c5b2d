// The native window's painters and hit-point functions of the 3D line,
// scatter and bar kinds (and their seaborn twins). Each painter draws the
// frame first, then its elements farthest first; the hit-point functions
// repeat the layout and answer in visible-list order.
#pragma once
#include <span>
#include <vector>

#include "plot/controller/paint_input.hpp"
#include "plot/default/_3d/camera.hpp"

namespace zq::plot {

void line3d_paint(const Plot3dPaintInput* input);
void scatter3d_paint(const Plot3dPaintInput* input);
void bar3d_paint(const Plot3dPaintInput* input);

std::vector<HitPoint> line3d_hit_points(std::span<const double> values, double max_value,
                                        std::span<const size_t> visible, const Camera3d& camera,
                                        const PlotRect& rect);
std::vector<HitPoint> scatter3d_hit_points(std::span<const double> values, double max_value,
                                           std::span<const size_t> visible, const Camera3d& camera,
                                           const PlotRect& rect);
std::vector<HitPoint> bar3d_hit_points(std::span<const double> values, double max_value,
                                       std::span<const size_t> visible, const Camera3d& camera,
                                       const PlotRect& rect);

// Where the element at position `position` of `count` stands (line: along
// world x; scatter: a k x k x k lattice, or the centre column for one; bar:
// its top, on an e x e floor grid, among values none of which is negative:
// the painter lowers the plane of zero for those that are).
Vec3f line3d_point(size_t position, size_t count, double value, double max_value);
Vec3f scatter3d_point(size_t position, size_t count, double value, double max_value);
Vec3f bar3d_top(size_t position, size_t count, double value, double max_value);

// Element colours of the 3D painters.
inline constexpr viewer::Rgba kPlot3dSelected{255, 220, 0, 255};
inline constexpr viewer::Rgba kBar3dRing{255, 200, 0, 255};
inline constexpr viewer::Rgba kLine3dRing{255, 255, 255, 255};

}  // namespace zq::plot
