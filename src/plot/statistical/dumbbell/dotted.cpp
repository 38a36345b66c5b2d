// The dotted dumbbell: a dashed grey connector and white rings outlined in
// the series colours under the endpoint circles.
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

std::string dumbbell_render_dotted(const DumbbellOptions& o) {
  return render_dumbbell(o, 730, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_connector(c.out, g);
    c.out.append(" stroke=\"#94a3b8\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>");
    svg_write_ring(c.out, g.xs, g.y, 5, rows.start_color, "2.2");
    svg_write_ring(c.out, g.xe, g.y, 5, rows.end_color, "2.2");
    dumbbell_write_endpoints(c, o, rows, i, g, 5, 5);
  });
}

}  // namespace zq::plot
