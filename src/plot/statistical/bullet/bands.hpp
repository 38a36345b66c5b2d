// The stacked-ranges row and its segmented form: three fixed qualitative
// bands across the track under a value bar and a target tick.
#pragma once
#include <string>

#include "plot/statistical/bullet/common.hpp"

namespace zq::plot {

struct BandStyle {
  double band_height;  // fraction of the row pitch
  double bar_height;
  const char* fills[3];
  bool gapped;         // 1 px clear at each end of a band, rounded corners
  uint32_t bar_colour;
  int32_t tick_reach;  // above and below the bands
  const char* tick_stroke;
};

std::string render_bullet_bands(const BulletOptions& o, const BandStyle& style);

}  // namespace zq::plot
