// The value ramp of the gradient style.
#pragma once
#include <cstdint>

namespace zq::plot {

// The ramp colour at t, clamped into [0, 1]; NaN gives the top colour.
uint32_t parallel_ramp_color(double t);

}  // namespace zq::plot
