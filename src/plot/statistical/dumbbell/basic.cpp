// The basic dumbbell: a grey connector between the two endpoint circles.
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

std::string dumbbell_render_basic(const DumbbellOptions& o) {
  return render_dumbbell(o, 540, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_connector(c.out, g);
    c.out.append(" stroke=\"#9ca3af\" stroke-width=\"2\" stroke-linecap=\"round\"/>");
    dumbbell_write_endpoints(c, o, rows, i, g, 6, 6);
  });
}

}  // namespace zq::plot
