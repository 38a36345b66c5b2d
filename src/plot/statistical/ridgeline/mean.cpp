// Mean style: the basic ridges with each category's mean marked by a dashed
// drop from the outline and a dot on the baseline.
#include <cmath>

#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

namespace {

void write_mean_marker(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d, size_t i,
                       int32_t b) {
  const double m = finite_mean(d.groups[i]);
  if (!std::isfinite(m)) return;  // a category holding NaN or infinity has no place on the axis
  std::string x;
  push_fixed2(x, ridgeline_x_of(d, m));
  const uint32_t colour = ridgeline_colour(o, i);
  out.append("<line x1=\"").append(x).append("\" y1=\"");
  push_fixed2(out, ridgeline_curve_y_at(d, d.densities[i], m, b).y);
  out.append("\" x2=\"").append(x).append("\" y2=\"");
  push_int(out, b);
  out.append("\" stroke=\"");
  push_colour(out, colour);
  out.append("\" stroke-width=\"1.6\" stroke-dasharray=\"4,3\"/><circle cx=\"").append(x).append("\" cy=\"");
  push_int(out, b);
  out.append("\" r=\"4.5\" fill=\"");
  push_colour(out, colour);
  out.append("\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>");
}

}  // namespace

std::string render_ridgeline_mean(const RidgelineOptions& o) {
  RidgeStyle style;
  style.fill_opacity = ridgeline_fill_opacity(o);
  style.under_outline = [&o](std::string& out, const RidgelineDensities& d, size_t i, int32_t b) {
    write_mean_marker(out, o, d, i, b);
  };
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
