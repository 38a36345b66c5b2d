// The delta dumbbell: a translucent bar over the change, green for a rise,
// red for a fall.
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

std::string dumbbell_render_delta(const DumbbellOptions& o) {
  return render_dumbbell(o, 530, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_change_bar(c.out, g, 8);
    c.out.append(rows.ends[i] >= rows.starts[i] ? " rx=\"4\" fill=\"#10b981\" fill-opacity=\"0.55\"/>"
                                                : " rx=\"4\" fill=\"#ef4444\" fill-opacity=\"0.55\"/>");
    dumbbell_write_endpoints(c, o, rows, i, g, 6, 6);
  });
}

}  // namespace zq::plot
