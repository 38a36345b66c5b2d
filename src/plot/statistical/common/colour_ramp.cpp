/*
 * Finds the segment of a colour ramp that holds a position and mixes its two end colours.
 */
#include "plot/statistical/common/colour_ramp.hpp"

#include <cmath>

#include "plot/statistical/common/gradient_defs.hpp"

namespace zq::plot {

double clamp_unit(double t) {
  if (t < 0.0) return 0.0;
  if (t > 1.0) return 1.0;
  return t;
}

uint32_t ramp_colour(std::span<const RampStop> stops, double t, uint32_t unmatched) {
  for (size_t k = 1; k < stops.size(); ++k) {
    const RampStop& lo = stops[k - 1];
    const RampStop& hi = stops[k];
    // The negated test also skips NaN, which fails every comparison. Stops must ascend, as the
    // first match wins.
    if (!(t <= hi.position)) continue;
    const double gap = hi.position - lo.position;
    // With stops at 0.2 and 0.6, t = 0.3 gives 0.25.
    const double h = std::fabs(gap) < 1e-12 ? 0.0 : clamp_unit((t - lo.position) / gap);
    return mix_colours(lo.colour, hi.colour, h);
  }
  return unmatched;
}

}  // namespace zq::plot
