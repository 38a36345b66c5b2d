// Heatmap style: ridges coloured down a five-stop violet-to-yellow scale by
// their row (or by the palette when one is given), without a legend.
#include <algorithm>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

// Stops at positions 0 to 4, so the fraction across a segment is m - floor(m).
constexpr RampStop kHeatRidgeStops[] = {
    {0.0, 0x440154}, {1.0, 0x3B528B}, {2.0, 0x21918C}, {3.0, 0x5EC962}, {4.0, 0xFDE725},
};

}  // namespace

uint32_t ridgeline_heat_colour(const RidgelineOptions& o, size_t i, size_t n) {
  if (!o.palette.empty()) return o.palette[i % o.palette.size()];
  const double d = n >= 2 ? static_cast<double>(n - 1) : 1.0;
  const double m = std::min(1.0, static_cast<double>(i) / d) * 4.0;
  return ramp_colour(kHeatRidgeStops, m, kHeatRidgeStops[0].colour);
}

std::string render_ridgeline_heatmap(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o);
  if (!d) return {};
  std::string out;
  out.reserve(ridgeline_reserve(*d, 22, 2048));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  const size_t n = d->labels.size();
  for (size_t i = n; i-- > 0;) {
    const uint32_t colour = ridgeline_heat_colour(o, i, n);
    const int32_t b = ridgeline_baseline(*d, i);
    const auto points = ridgeline_points(*d, d->densities[i], b);
    ridgeline_group_open(out, i);
    ridgeline_fill_paths(out, points, b);
    out.append(" fill=\"");
    push_colour(out, colour);
    out.append("\" fill-opacity=\"0.85\"/>");
    ridgeline_draw_curves(out, points, colour, 1.4);
    ridgeline_draw_labels(out, *d, b, d->labels[i]);
    out.append("</g>");
  }
  ridgeline_draw_titles(out, o, *d, false);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
