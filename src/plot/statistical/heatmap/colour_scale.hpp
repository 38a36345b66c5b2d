// Heatmap colours: a colour position t in [0, 1] to 0xRRGGBB through the
// record's steps, palette, named scale or three colours.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/heatmap/options.hpp"

namespace zq::plot {

// The record's colour choice, resolved once per chart; every cell and every
// colour-bar slice goes through the same `colour`, so they always agree.
class HeatmapColours {
 public:
  explicit HeatmapColours(const HeatmapOptions& o);
  uint32_t colour(double t) const;

 private:
  uint32_t scale_colour(double t) const;

  std::span<const uint32_t> palette_;  // step colours (only with steps)
  std::span<const RampStop> stops_;    // empty: the three colours
  uint64_t steps_ = 0;                 // 0: continuous
  bool reversed_ = false;
  uint32_t low_, mid_, high_;
};

uint32_t heatmap_value_to_color(double t, const HeatmapOptions& options);
// One of the named scales (ASCII case ignored); any other name is viridis.
uint32_t heatmap_colorscale_lookup(std::string_view name, double t);
// The built-in five-stop scale (the viridis stops).
uint32_t heatmap_colorscale_sample(double t);

// Dark text (#1f2937) on light cells, light text (#f9fafb) on dark ones:
// the design's brightness rule while its choice reads at 3:1 on the cell,
// else the other (a mid cyan or green, where the rule picks light text).
bool heatmap_text_is_dark(uint32_t fill);

}  // namespace zq::plot
