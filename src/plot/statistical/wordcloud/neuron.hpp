// The neuron style's link fading, apart so that its rule can be read alone.
#pragma once
#include <cstdint>

namespace zq::plot {

// Opacity of a link d px long on a width x height canvas: 0.22 up to about
// 0.351 x the longer side, then falling linearly to 0.04 (reached at 0.432 x).
double wordcloud_link_opacity(double d, int32_t width, int32_t height);

}  // namespace zq::plot
