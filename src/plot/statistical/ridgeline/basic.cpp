// Basic style: filled ridges on a white underlay, the first category in front.
#include <algorithm>

#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_basic(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o);
  if (!d) return {};
  std::string out;
  out.reserve(ridgeline_reserve(*d, 24, 2048));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  RidgeFill fill;
  fill.fill_opacity = ridgeline_fill_opacity(o);
  ridgeline_draw_filled_ridges(out, o, *d, fill);
  ridgeline_draw_titles(out, o, *d, true);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
