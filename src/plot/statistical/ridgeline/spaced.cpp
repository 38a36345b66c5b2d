// Spaced style: each ridge nearly inside its own row, translucent without
// an underlay, so a peak reaching up shows through the ridge above.
#include <algorithm>

#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_spaced(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o, 0.05);
  if (!d) return {};
  std::string out;
  out.reserve(ridgeline_reserve(*d, 24, 2048));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  RidgeFill fill;
  fill.underlay = false;
  fill.fill_opacity = std::clamp(o.fill_alpha / 255.0 * 1.6, 0.1, 0.85);
  fill.stroke_width = 1.8;
  ridgeline_draw_filled_ridges(out, o, *d, fill);
  ridgeline_draw_titles(out, o, *d, true);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
