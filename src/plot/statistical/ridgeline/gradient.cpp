// Gradient style: each ridge fades from its own colour at the top to
// transparent at its baseline.
#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

std::string render_ridgeline_gradient(const RidgelineOptions& o) {
  RidgeStyle style;
  style.per_point = 28;
  style.fixed = 4096;
  style.underlay = {};
  style.stroke_width = 1.8;
  style.defs = [&o](std::string& out, const RidgelineDensities& d) {
    out.append("<defs>");
    for (size_t i = 0; i < d.labels.size(); ++i) svg_write_fade_gradient(out, "zq-rdg-", i, ridgeline_colour(o, i));
    out.append("</defs>");
  };
  style.fill_paint = [](std::string& out, const RidgelineDensities&, size_t i, int32_t) {
    out.append(" fill=\"url(#zq-rdg-");
    push_u64(out, i);
    out.append(")\"");
  };
  return ridgeline_render(o, style);
}

}  // namespace zq::plot
