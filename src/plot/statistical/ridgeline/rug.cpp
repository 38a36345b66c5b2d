// Rug style: the basic ridges with one short tick per value (at most 200 a
// ridge) hanging from each baseline.
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

constexpr size_t kMostTicks = 200;

void write_rug(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d, size_t i, int32_t b) {
  const auto& values = d.groups[i];
  // Rounds the division up so the cap holds: 200 values give step 1, 201 give 400 / 200 = 2 and so
  // 101 ticks, and 1000 give step 5 and 200 ticks.
  const size_t step = values.size() <= kMostTicks ? 1 : (values.size() + kMostTicks - 1) / kMostTicks;
  const uint32_t colour = ridgeline_colour(o, i);
  std::string foot;
  // All ticks of a ridge end 7 pixels below its baseline, so the text is made once outside the
  // loop.
  push_fixed2(foot, static_cast<double>(b) + 7.0);
  for (size_t k = 0; k < values.size(); k += step) {
    // The skip comes after the stride has chosen k, so a non-finite value loses its tick and no
    // neighbour takes its place.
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
  RidgeStyle style;
  style.per_ridge = 2800;
  style.fill_opacity = ridgeline_fill_opacity(o);
  style.over_outline = [&o](std::string& out, const RidgelineDensities& d, size_t i, int32_t b) {
    write_rug(out, o, d, i, b);
  };
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
