// The barbell dumbbell: a flat slate bar with a tall plate at each end in
// its series colour (the plates are the hover and legend marks).
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

namespace {

void write_plate(std::string& out, size_t i, int32_t series, int32_t x, int32_t y, uint32_t colour) {
  out.append("<rect data-idx=\"");
  push_u64(out, 2 * static_cast<uint64_t>(i) + (series ? 1 : 0));
  out.append(series ? "\" data-series=\"1\" x=\"" : "\" data-series=\"0\" x=\"");
  push_int(out, sat_sum(int64_t{x} - 7));
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{y} - 11));
  out.append("\" width=\"14\" height=\"22\" rx=\"2\" fill=\"");
  push_colour(out, colour);
  out.append("\"/>");
}

}  // namespace

std::string dumbbell_render_barbell(const DumbbellOptions& o) {
  return render_dumbbell(o, 470, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_change_bar(c.out, g, 10);
    c.out.append(" rx=\"2\" fill=\"#475569\"/>");
    write_plate(c.out, i, 0, g.xs, g.y, rows.start_color);
    write_plate(c.out, i, 1, g.xe, g.y, rows.end_color);
  }, {.reach = 11});
}

}  // namespace zq::plot
