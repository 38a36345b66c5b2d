// Every row as S-shaped cubic segments between neighbouring axes, stroked
// with a gradient over the plot width that is strongest in the middle.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/parallel/common.hpp"

namespace zq::plot {

namespace {

// The text fill "#475569" is the value write_swatch_items swaps for the page's own name ink.
constexpr SwatchLegendStyle kLegend = {"\" width=\"12\" height=\"3\" rx=\"1\" fill=\"#", "\"/>", 9, "#475569"};

}  // namespace

// Axes first, then one gradient per row in `<defs>`, then the curves that refer to them. Axes get
// a line and a name here, without range ends or ticks.
html::PageText parallel_render_arc(const ParallelOptions& o) {
  const std::optional<ParallelRanges> r = parallel_axis_ranges(o);
  if (!r) return {};
  ChartCanvas page = parallel_write_header(o, *r, 300);
  std::string& out = page.out;
  const std::string axis_tail = parallel_axis_tail();
  for (size_t j = 0; j < r->axis_count; ++j) {
    parallel_write_axis_line(out, *r, j, axis_tail);
    parallel_write_axis_name(out, *r, j, o.axes[j], parallel_name_ink());
  }
  out.append("<defs>");
  const int32_t x2 = sat_sum(int64_t{r->left} + r->plot_width);
  parallel_write_rows(page, *r, 4, 400, [&](std::string& part, size_t i) {
    const uint32_t c = parallel_colour(o, i);
    const GradientStop stops[] = {{"0%", c, "0.2"}, {"50%", c, "0.7"}, {"100%", c, "0.2"}};
    // The gradient runs over the whole plot, not one segment, so all segments of a row share it.
    // Its id has to match the `url(#arcg..)` written below.
    svg_write_span_gradient(part, "arcg", i, r->left, x2, stops);
  });
  out.append("</defs>");
  parallel_write_rows(page, *r, 2 * r->axis_count, r->axis_count * 260, [&](std::string& part, size_t i) {
    const std::vector<double>& row = o.series[i];
    const size_t k = r->drawn(row);
    const int32_t idx = parallel_index(i);
    MarkWriter w(part);
    // A row with a single value has no segment and shows as a circle alone.
    for (size_t j = 0; j + 1 < k; ++j) {
      const auto [xa, ya, xb, yb, q] = parallel_segment(*r, row, j, 0.5);
      parallel_open_row_mark(w, "path", idx, idx, o.series_names[i]);
      w.lit(" fill=\"none\" stroke=\"url(#arcg").i32(idx);
      w.lit(")\" stroke-width=\"2.5\" stroke-opacity=\"0.85\" d=\"");
      // Both control points keep the height of their own end, which makes the curve leave and
      // arrive level: with xa 100, xb 300 and q 100 both lie at x 200.
      char* p = w.begin(4 * 56);
      p = parallel_put_pair(p, "M ", xa, ya);
      p = parallel_put_pair(p, " C ", xa + q, ya);
      p = parallel_put_pair(p, " ", xb - q, yb);
      w.end(parallel_put_pair(p, " ", xb, yb));
      w.lit("\"/>");
    }
    const uint32_t c = parallel_colour(o, i);
    // Written after the row's paths, so the circles cover the joints.
    for (size_t j = 0; j < k; ++j) {
      w.lit("<circle cx=\"").fixed2(r->point_x(j)).lit("\" cy=\"").fixed2(r->point_y(j, row[j]));
      w.lit("\" r=\"4\" fill=\"#").hex6(c).lit("\" fill-opacity=\"0.9\"/>");
    }
  });
  parallel_write_swatch_legend(page, o, *r, kLegend);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
