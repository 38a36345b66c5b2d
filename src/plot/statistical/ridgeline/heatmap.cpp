// Heatmap style: ridges coloured down a five-stop violet-to-yellow scale by
// their row (or by the palette when one is given), without a legend.
#include <algorithm>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

// Stops at positions 0 to 4, so the fraction across a segment is m - floor(m).
constexpr RampStop kHeatRidgeStops[] = {
    {0.0, 0x440154}, {1.0, 0x3B528B}, {2.0, 0x21918C}, {3.0, 0x5EC962}, {4.0, 0xFDE725},
};

}  // namespace

uint32_t ridgeline_heat_colour(const RidgelineOptions& o, size_t i, size_t n) {
  if (!o.palette.empty()) return o.palette[i % o.palette.size()];
  const double d = n >= 2 ? static_cast<double>(n - 1) : 1.0;
  const double m = std::min(1.0, static_cast<double>(i) / d) * 4.0;
  return ramp_colour(kHeatRidgeStops, m, kHeatRidgeStops[0].colour);
}

std::string render_ridgeline_heatmap(const RidgelineOptions& o) {
  RidgeStyle style;
  style.per_point = 22;
  style.underlay = {};
  style.fill_opacity = 0.85;
  style.stroke_width = 1.4;
  style.colour = [&o](const RidgelineDensities& d, size_t i) { return ridgeline_heat_colour(o, i, d.labels.size()); };
  style.legend = false;
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
