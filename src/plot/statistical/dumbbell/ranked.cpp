// The ranked dumbbell: a bold position number in the margin (n at the top,
// 1 at the bottom) and a thick slate connector.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/dumbbell/common.hpp"
#include "plot/statistical/dumbbell/style.hpp"

namespace zq::plot {

std::string dumbbell_render_ranked(const DumbbellOptions& o) {
  return render_dumbbell(o, 680, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    if (dumbbell_draws_rank(rows, i)) {
      c.out.append("<text x=\"");
      push_int(c.out, sat_sum(int64_t{c.plot_left} - 110));
      c.out.append("\" y=\"");
      push_int(c.out, sat_sum(int64_t{g.y} + 4));
      c.out.append("\"");
      push_font(c.out, kDumbbellRankFont);
      c.out.append(" fill=\"#6366F1\">#");
      push_u64(c.out, rows.count - i);
      c.out.append("</text>");
    }
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_connector(c.out, g);
    c.out.append(" stroke=\"#475569\" stroke-width=\"3.2\" stroke-linecap=\"round\"/>");
    dumbbell_write_endpoints(c, o, rows, i, g, 6, 6);
  }, {.cut = 16, .ranked = true});
}

}  // namespace zq::plot
