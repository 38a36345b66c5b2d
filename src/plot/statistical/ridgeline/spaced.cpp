// Spaced style: each ridge nearly inside its own row, translucent without
// an underlay, so a peak reaching up shows through the ridge above.
#include <algorithm>

#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_spaced(const RidgelineOptions& o) {
  RidgeStyle style;
  style.overlap = 0.05;
  style.underlay = {};
  style.fill_opacity = std::clamp(o.fill_alpha / 255.0 * 1.6, 0.1, 0.85);
  style.stroke_width = 1.8;
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
