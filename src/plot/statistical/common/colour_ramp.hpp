// Colour ramps: fixed stops at positions in [0, 1], mixed channel by channel
// between the two stops that hold a position.
#pragma once
#include <cstdint>
#include <span>

namespace zq::plot {

struct RampStop {
  double position;
  uint32_t colour;  // 0xRRGGBB
};

// t clamped into [0, 1] (NaN stays NaN).
double clamp_unit(double t);

// The colour at t: the first segment whose upper position is at least t, the
// fraction h across it (clamped, 0 when the stops coincide), each channel
// upper * h + lower * (1 - h) rounded half away from zero. A t that matches
// no segment (NaN) gives `unmatched`.
uint32_t ramp_colour(std::span<const RampStop> stops, double t, uint32_t unmatched);

}  // namespace zq::plot
