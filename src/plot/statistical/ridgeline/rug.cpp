// Rug style: the basic ridges with one short tick per value (at most 200 a
// ridge) hanging from each baseline.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

constexpr size_t kMostTicks = 200;

void write_rug(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d, size_t i, int32_t b) {
  const auto& values = d.groups[i];
  const size_t step = values.size() <= kMostTicks ? 1 : (values.size() + kMostTicks - 1) / kMostTicks;
  const uint32_t colour = ridgeline_colour(o, i);
  std::string foot;
  push_fixed2(foot, static_cast<double>(b) + 7.0);
  for (size_t k = 0; k < values.size(); k += step) {
    if (!std::isfinite(values[k])) continue;  // no place on the axis
    std::string x;
    push_fixed2(x, ridgeline_x_of(d, values[k]));
    out.append("<line x1=\"").append(x).append("\" y1=\"");
    push_int(out, b);
    out.append("\" x2=\"").append(x).append("\" y2=\"").append(foot).append("\" stroke=\"");
    push_colour(out, colour);
    out.append("\" stroke-width=\"0.8\" stroke-opacity=\"0.55\"/>");
  }
}

}  // namespace

std::string render_ridgeline_rug(const RidgelineOptions& o) {
  const auto d = ridgeline_group_densities(o);
  if (!d) return {};
  std::string out;
  size_t per_ridge_rug;
  if (__builtin_mul_overflow(d->labels.size(), size_t{2800}, &per_ridge_rug)) per_ridge_rug = SIZE_MAX / 4;
  out.reserve(ridgeline_reserve(*d, 24, 2048) + std::min<size_t>(per_ridge_rug, size_t{1} << 26));
  ridgeline_draw_axes(out, o, *d, d->x_min, d->x_span);
  RidgeFill fill;
  fill.fill_opacity = ridgeline_fill_opacity(o);
  fill.over_outline = [&](std::string& s, size_t i, int32_t b) { write_rug(s, o, *d, i, b); };
  ridgeline_draw_filled_ridges(out, o, *d, fill);
  ridgeline_draw_titles(out, o, *d, true);
  return ridgeline_wrap_page(std::move(out), o);
}

}  // namespace zq::plot
