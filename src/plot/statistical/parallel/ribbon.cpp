// Every row as a translucent band of constant thickness flowing between the
// axes along cubic curves, filled with a plot-wide gradient of its colour,
// with the row's line and double markers over it.
#include <algorithm>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

namespace {

constexpr SwatchLegendStyle kLegend = {"\" width=\"12\" height=\"7\" rx=\"2\" fill=\"#", "\" fill-opacity=\"0.8\"/>", 7,
                                       "#475569"};

}  // namespace

html::PageText render_parallel_ribbon(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r, 400);
  std::string& out = page.out;
  for (size_t j = 0; j < r->axis_count; ++j) {
    parallel_write_axis_line(out, *r, j, "\" stroke=\"#94a3b8\" stroke-width=\"2\"/>");
    parallel_write_axis_labels(out, *r, j, o.axes[j], "#475569", "#94a3b8");
  }
  out.append("<defs>");
  const int32_t x2 = sat_sum(int64_t{r->left} + r->plot_width);
  for (size_t i = 0; i < r->row_count; ++i) {
    const uint32_t c = parallel_colour(o, i);
    const GradientStop stops[] = {{"0%", c, "0.18"}, {"40%", c, "0.45"}, {"60%", c, "0.45"}, {"100%", c, "0.18"}};
    svg_write_span_gradient(out, "rbng", i, r->left, x2, stops);
  }
  out.append("</defs>");
  const double h = std::min(12.0, std::max(2.0, static_cast<double>(r->plot_height) /
                                                    (6.0 * static_cast<double>(r->row_count) + 2.0)));
  parallel_write_rows(page, *r, 3 * r->axis_count + 1, r->axis_count * 400, [&](std::string& part, size_t i) {
    const std::vector<double>& row = o.series[i];
    const size_t k = r->drawn(row);
    const int32_t idx = parallel_index(i);
    const uint32_t c = parallel_colour(o, i);
    for (size_t a = 0; a + 1 < k; ++a) {
      const auto [xa, ya, xb, yb, q] = parallel_segment(*r, row, a, 0.6);
      parallel_open_row_mark(part, "path", idx, idx, o.series_names[i]);
      part.append(" fill=\"url(#rbng");
      push_int(part, idx);
      part.append(")\" stroke=\"");
      push_colour(part, c);
      part.append("\" stroke-width=\"0.5\" stroke-opacity=\"0.5\" d=\"");
      parallel_push_pair(part, "M ", xa, ya - h);
      parallel_push_pair(part, " C ", xa + q, ya - h);
      parallel_push_pair(part, " ", xb - q, yb - h);
      parallel_push_pair(part, " ", xb, yb - h);
      parallel_push_pair(part, " L ", xb, yb + h);
      parallel_push_pair(part, " C ", xb - q, yb + h);
      parallel_push_pair(part, " ", xa + q, ya + h);
      parallel_push_pair(part, " ", xa, ya + h);
      part.append(" Z\"/>");
    }
    parallel_open_row_mark(part, "polyline", idx, idx, o.series_names[i]);
    part.append(" fill=\"none\" stroke=\"");
    push_colour(part, c);
    part.append("\" stroke-width=\"2\" stroke-opacity=\"0.9\" stroke-linejoin=\"round\" points=\"");
    parallel_write_point_list(part, *r, row);
    part.append("\"/>");
    for (size_t j = 0; j < k; ++j) {
      const double x = r->point_x(j), y = r->point_y(j, row[j]);
      for (int ring = 0; ring < 2; ++ring) {
        part.append("<circle cx=\"");
        push_fixed2(part, x);
        part.append("\" cy=\"");
        push_fixed2(part, y);
        if (ring == 0) {
          part.append("\" r=\"4.5\" fill=\"");
          push_colour(part, c);
          part.append("\" fill-opacity=\"0.95\"/>");
        } else {
          part.append("\" r=\"2\" fill=\"#fff\" fill-opacity=\"0.6\"/>");
        }
      }
    }
  });
  parallel_write_swatch_legend(page, o, *r, kLegend);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
