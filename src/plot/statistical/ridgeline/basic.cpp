// Basic style: filled ridges on a white underlay, the first category in front.
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_basic(const RidgelineOptions& o) {
  RidgeStyle style;
  style.fill_opacity = ridgeline_fill_opacity(o);
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
