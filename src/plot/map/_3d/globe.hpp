// The native globe (3D kind 23): every country of the world map on a sphere
// of radius 0.45, the countries named by the chart's labels coloured by
// their values, drawn farthest first inside the 3D frame; and the screen
// points the viewer hovers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/controller/paint_input.hpp"

namespace zq::plot::map {

// The globe's 3D chart kind.
inline constexpr uint8_t kGlobeKind = 23;

void globe_paint(const Plot3dPaintInput* input);

// Each visible index at its index position, in visible-list order (those
// that project).
std::vector<HitPoint> globe_hit_points(std::span<const double> values, double max_value,
                                       std::span<const size_t> visible, const Camera3d& camera,
                                       const PlotRect& rect);

// One marker per visible index below the labels: at the centre of the
// country its label names, else at its index position. The viewer hovers
// the globe through these.
std::vector<HitPoint> globe_label_markers(std::span<const double> values, double max_value,
                                          std::span<const size_t> visible, std::span<const std::string> labels,
                                          const Camera3d& camera, const PlotRect& rect);

}  // namespace zq::plot::map
