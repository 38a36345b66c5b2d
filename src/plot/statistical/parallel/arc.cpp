// Every row as S-shaped cubic segments between neighbouring axes, stroked
// with a gradient over the plot width that is strongest in the middle.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

namespace {

constexpr SwatchLegendStyle kLegend = {"\" width=\"12\" height=\"3\" rx=\"1\" fill=\"#", "\"/>", 9, "#475569"};

}  // namespace

html::PageText parallel_render_arc(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r, 300);
  std::string& out = page.out;
  const int32_t b = r->axis_bottom();
  for (size_t j = 0; j < r->axis_count; ++j) {
    const int32_t x = r->axis_x(j);
    parallel_write_axis_line(out, *r, j, "\" stroke=\"#cbd5e1\" stroke-width=\"1\"/>");
    out.append("<text x=\"");
    push_int(out, x);
    out.append("\" y=\"");
    push_int(out, sat_sum(int64_t{b} + 18));
    out.append("\" text-anchor=\"middle\" font-family=\"-apple-system,Arial,sans-serif\" font-size=\"10\" "
               "fill=\"#475569\">");
    append_xml_escaped(out, o.axes[j]);
    out.append("</text>");
  }
  out.append("<defs>");
  const int32_t x2 = sat_sum(int64_t{r->left} + r->plot_width);
  for (size_t i = 0; i < r->row_count; ++i) {
    const uint32_t c = parallel_colour(o, i);
    const GradientStop stops[] = {{"0%", c, "0.2"}, {"50%", c, "0.7"}, {"100%", c, "0.2"}};
    svg_write_span_gradient(out, "arcg", i, r->left, x2, stops);
  }
  out.append("</defs>");
  parallel_write_rows(page, *r, 2 * r->axis_count, r->axis_count * 260, [&](std::string& part, size_t i) {
    const std::vector<double>& row = o.series[i];
    const size_t k = r->drawn(row);
    const int32_t idx = parallel_index(i);
    for (size_t j = 0; j + 1 < k; ++j) {
      const auto [xa, ya, xb, yb, q] = parallel_segment(*r, row, j, 0.5);
      parallel_open_row_mark(part, "path", idx, idx, o.series_names[i]);
      part.append(" fill=\"none\" stroke=\"url(#arcg");
      push_int(part, idx);
      part.append(")\" stroke-width=\"2.5\" stroke-opacity=\"0.85\" d=\"");
      parallel_push_pair(part, "M ", xa, ya);
      parallel_push_pair(part, " C ", xa + q, ya);
      parallel_push_pair(part, " ", xb - q, yb);
      parallel_push_pair(part, " ", xb, yb);
      part.append("\"/>");
    }
    const uint32_t c = parallel_colour(o, i);
    for (size_t j = 0; j < k; ++j) {
      part.append("<circle cx=\"");
      push_fixed2(part, r->point_x(j));
      part.append("\" cy=\"");
      push_fixed2(part, r->point_y(j, row[j]));
      part.append("\" r=\"4\" fill=\"");
      push_colour(part, c);
      part.append("\" fill-opacity=\"0.9\"/>");
    }
  });
  parallel_write_swatch_legend(page, o, *r, kLegend);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
