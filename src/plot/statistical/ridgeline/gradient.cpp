// Gradient style: each ridge fades from its own colour at the top to
// transparent at its baseline.
#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_gradient(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o);
  if (!d) return {};
  std::string out;
  out.reserve(ridgeline_reserve(*d, 28, 4096));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  out.append("<defs>");
  for (size_t i = 0; i < d->labels.size(); ++i) svg_write_fade_gradient(out, "zq-rdg-", i, ridgeline_colour(o, i));
  out.append("</defs>");
  for (size_t i = d->labels.size(); i-- > 0;) {
    const uint32_t colour = ridgeline_colour(o, i);
    const int32_t b = ridgeline_baseline(*d, i);
    const auto points = ridgeline_points(*d, d->densities[i], b);
    ridgeline_group_open(out, i);
    ridgeline_fill_paths(out, points, b);
    out.append(" fill=\"url(#zq-rdg-");
    push_u64(out, i);
    out.append(")\"/>");
    ridgeline_draw_curves(out, points, colour, 1.8);
    ridgeline_draw_labels(out, *d, b, d->labels[i]);
    out.append("</g>");
  }
  ridgeline_draw_titles(out, o, *d, true);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
