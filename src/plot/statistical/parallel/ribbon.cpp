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
  for (size_t j = 0; j < r->axis_count; ++j)
    parallel_write_axis_line(out, *r, j, "\" stroke=\"#94a3b8\" stroke-width=\"2\"/>");
  out.append("<defs>");
  const int32_t x2 = sat_sum(int64_t{r->left} + r->plot_width);
  parallel_write_rows(page, *r, 5, 480, [&](std::string& part, size_t i) {
    const uint32_t c = parallel_colour(o, i);
    const GradientStop stops[] = {{"0%", c, "0.18"}, {"40%", c, "0.45"}, {"60%", c, "0.45"}, {"100%", c, "0.18"}};
    svg_write_span_gradient(part, "rbng", i, r->left, x2, stops);
  });
  out.append("</defs>");
  const double h = std::min(12.0, std::max(2.0, static_cast<double>(r->plot_height) /
                                                    (6.0 * static_cast<double>(r->row_count) + 2.0)));
  parallel_write_rows(page, *r, 3 * r->axis_count + 1, r->axis_count * 400, [&](std::string& part, size_t i) {
    const std::vector<double>& row = o.series[i];
    const size_t k = r->drawn(row);
    const int32_t idx = parallel_index(i);
    const uint32_t c = parallel_colour(o, i);
    // The line and the markers repeat the row's points: formatted once.
    thread_local ParallelRowText text;
    text.build(*r, row);
    MarkWriter w(part);
    for (size_t a = 0; a + 1 < k; ++a) {
      const auto [xa, ya, xb, yb, q] = parallel_segment(*r, row, a, 0.6);
      parallel_open_row_mark(w, "path", idx, idx, o.series_names[i]);
      w.lit(" fill=\"url(#rbng").i32(idx).lit(")\" stroke=\"#").hex6(c);
      w.lit("\" stroke-width=\"0.5\" stroke-opacity=\"0.5\" d=\"");
      char* p = w.begin(8 * 56);
      p = parallel_put_pair(p, "M ", xa, ya - h);
      p = parallel_put_pair(p, " C ", xa + q, ya - h);
      p = parallel_put_pair(p, " ", xb - q, yb - h);
      p = parallel_put_pair(p, " ", xb, yb - h);
      p = parallel_put_pair(p, " L ", xb, yb + h);
      p = parallel_put_pair(p, " C ", xb - q, yb + h);
      p = parallel_put_pair(p, " ", xa + q, ya + h);
      w.end(parallel_put_pair(p, " ", xa, ya + h));
      w.lit(" Z\"/>");
    }
    parallel_open_row_mark(w, "polyline", idx, idx, o.series_names[i]);
    w.lit(" fill=\"none\" stroke=\"#").hex6(c);
    w.lit("\" stroke-width=\"2\" stroke-opacity=\"0.9\" stroke-linejoin=\"round\" points=\"");
    put_raw_text(w, text.points);
    w.lit("\"/>");
    for (const ParallelRowText::Pair& pair : text.pairs) {
      const std::string_view x(text.points.data() + pair.x, pair.x_len), y(text.points.data() + pair.y, pair.y_len);
      w.lit("<circle cx=\"");
      put_raw_text(w, x);
      w.lit("\" cy=\"");
      put_raw_text(w, y);
      w.lit("\" r=\"4.5\" fill=\"#").hex6(c).lit("\" fill-opacity=\"0.95\"/><circle cx=\"");
      put_raw_text(w, x);
      w.lit("\" cy=\"");
      put_raw_text(w, y);
      w.lit("\" r=\"2\" fill=\"#fff\" fill-opacity=\"0.6\"/>");
    }
  });
  // The axes' names and ranges over the ribbons, which would hide them: the
  // ranges, data, in their grey as dark as reads on the page and on the
  // ribbons at their thickest.
  std::vector<uint32_t> behind = {page_background()};
  for (size_t i = 0; i < std::min<size_t>(o.series.size(), 16); ++i)
    behind.push_back(blend_over(parallel_colour(o, i), 0.45, page_background()));
  const InkText range_ink = ink_text(data_ink_over(0x94a3b8, behind));
  for (size_t j = 0; j < r->axis_count; ++j)
    parallel_write_axis_labels(page.out, *r, j, o.axes[j], parallel_name_ink(), range_ink);
  parallel_write_swatch_legend(page, o, *r, kLegend);
  return parallel_finish_page(page, o);
}

}  // namespace zq::plot
