// Lines style: open outlines only, so the ridges behind stay visible.
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_lines(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o);
  if (!d) return {};
  std::string out;
  out.reserve(ridgeline_reserve(*d, 18, 2048));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  for (size_t i = d->labels.size(); i-- > 0;) {
    const int32_t b = ridgeline_baseline(*d, i);
    ridgeline_group_open(out, i);
    ridgeline_draw_curves(out, ridgeline_points(*d, d->densities[i], b), ridgeline_colour(o, i), 2.4);
    ridgeline_draw_labels(out, *d, b, d->labels[i]);
    out.append("</g>");
  }
  ridgeline_draw_titles(out, o, *d, true);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
