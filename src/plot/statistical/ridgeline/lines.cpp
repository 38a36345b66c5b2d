// Lines style: open outlines only, so the ridges behind stay visible.
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_lines(const RidgelineOptions& o) {
  RidgeStyle style;
  style.per_point = 18;
  style.underlay = {};
  style.filled = false;
  style.stroke_width = 2.4;
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
