// The glow dumbbell: a pale connector and a wide translucent halo in the
// series colour under each endpoint circle.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/dumbbell/common.hpp"

namespace zq::plot {

namespace {

void write_halo(std::string& out, int32_t x, int32_t y, std::string_view colour) {
  out.append("<circle cx=\"");
  push_int(out, x);
  out.append("\" cy=\"");
  push_int(out, y);
  out.append("\" r=\"12\" fill=\"");
  out.append(colour);
  out.append("\" fill-opacity=\"0.18\"/>");
}

}  // namespace

std::string dumbbell_render_glow(const DumbbellOptions& o) {
  std::string start, end;
  return render_dumbbell(o, 680, {}, [&](ChartCanvas& c, const DumbbellRows& rows, size_t i, const DumbbellRow& g) {
    if (start.empty()) {
      push_colour(start, rows.start_color);
      push_colour(end, rows.end_color);
    }
    svg_write_category_label(c, rows.label_fit, i, g.y, rows.labels[i]);
    dumbbell_open_connector(c.out, g);
    c.out.append(" stroke=\"#cbd5e1\" stroke-width=\"1.4\"/>");
    write_halo(c.out, g.xs, g.y, start);
    write_halo(c.out, g.xe, g.y, end);
    dumbbell_write_endpoints(c, o, rows, i, g, 5, 5);
  });
}

}  // namespace zq::plot
