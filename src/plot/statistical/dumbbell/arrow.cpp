// The arrow dumbbell: a slate connector with an arrow head at the end value
// and a ring in the start colour under the start circle.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kArrowDefs =
    "<defs><marker id=\"zq-db-arr\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"7\" "
    "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#475569\"/></marker></defs>";

}  // namespace

std::string dumbbell_render_arrow(const DumbbellOptions& o) {
  return render_dumbbell(o, 640, kArrowDefs,
                         [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
                           svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
                           dumbbell_open_connector(c.out, g);
                           c.out.append(" stroke=\"#475569\" stroke-width=\"2.2\" marker-end=\"url(#zq-db-arr)\"/>");
                           svg_write_ring(c.out, g.xs, g.y, 5, rows.start_color, "2");
                           dumbbell_write_endpoints(c, o, rows, i, g, 5, 6);
                         });
}

}  // namespace zq::plot
