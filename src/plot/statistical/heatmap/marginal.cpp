// The matrix with a bar chart of the column totals above it and one of the
// row totals at its right.
#include <algorithm>
#include <cmath>

#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

namespace {

int32_t marginal_cell(int32_t room, size_t count) {
  const int64_t n = room / static_cast<int64_t>(std::min<size_t>(count, INT64_MAX));
  return n < 7 ? 6 : static_cast<int32_t>(n);
}

double positive_max(std::span<const double> v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, x);
  return m;
}

int32_t bar_length(double total, double most, double full) {
  return sat_i32(std::max(total, 0.0) / std::max(most, 1e-12) * full);
}

}  // namespace

std::string heatmap_render_marginal(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const int32_t W = o.width;
  const int32_t pw = sat_sum(int64_t{W} - 250);
  const int32_t pwe = pw >= 41 ? pw : 40;
  const int32_t cw = marginal_cell(pwe, C);
  const int32_t H = o.height >= 1 ? o.height
                                  : sat_sum(static_cast<int64_t>(std::min<size_t>(R, INT32_MAX)) * cw + 162);
  const int32_t ph = sat_sum(int64_t{H} - 162);
  const int32_t ch = marginal_cell(ph >= 41 ? ph : 40, R);
  const std::vector<double> colsum = heatmap_column_totals(cells, R, C);
  const std::vector<double> rowsum = heatmap_row_totals(cells, R, C);
  const double colmax = positive_max(colsum), rowmax = positive_max(rowsum);
  const HeatmapColours colours(o);
  auto col_x = [&](size_t j, int64_t plus) { return sat_sum(static_cast<int64_t>(j) * cw + plus); };
  auto row_y = [&](size_t i, int64_t plus) { return sat_sum(static_cast<int64_t>(i) * ch + plus); };

  ChartCanvas c = heatmap_begin_page(o.title, W, H, shape.cells() * 220 + 4096);
  {
    MarkWriter w(c.out);
    for (size_t j = 0; j < C; ++j) {
      const int32_t b = bar_length(colsum[j], colmax, 60.0);
      w.lit("<rect x=\"").i32(col_x(j, 101)).lit("\" y=\"").i32(sat_sum(int64_t{102} - b))
          .lit("\" width=\"").i32(cw - 2).lit("\" height=\"").i32(std::max(b, 1))
          .lit("\" fill=\"#6366f1\" fill-opacity=\"0.75\"/>");
    }
    const int32_t row_bar_x = sat_sum(int64_t{W} - 144);
    for (size_t i = 0; i < R; ++i)
      w.lit("<rect x=\"").i32(row_bar_x).lit("\" y=\"").i32(row_y(i, 111))
          .lit("\" width=\"").i32(std::max(bar_length(rowsum[i], rowmax, 50.0), 1)).lit("\" height=\"").i32(ch - 2)
          .lit("\" fill=\"#f43f5e\" fill-opacity=\"0.75\"/>");
    for (size_t j = 0; j < C; ++j) {
      const int32_t xc = col_x(j, int64_t{cw / 2} + 100);
      w.lit("<text x=\"").i32(xc).lit("\" y=\"100\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" "
                                      "font-size=\"9\" fill=\"#4b5563\" transform=\"rotate(-40,")
          .i32(xc).lit(",100)\">").xml(cut_to_bytes(shape.col_names[j], 12)).lit("</text>");
    }
    for (size_t i = 0; i < R; ++i) {
      const int32_t y = row_y(i, 110);
      w.lit("<text x=\"94\" y=\"").i32(sat_sum(int64_t{y} + ch / 2 + 3))
          .lit("\" text-anchor=\"end\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#4b5563\">")
          .xml(cut_to_bytes(o.labels[i], 14)).lit("</text>");
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        char* p = w.begin(256);
        p = put_lit(p, "<rect");
        p = put_cell_data(p, k, v);
        p = put_lit(p, "\" x=\"");
        p = put_int(p, col_x(j, 100));
        p = put_lit(p, "\" y=\"");
        p = put_int(p, y);
        p = put_lit(p, "\" width=\"");
        p = put_int(p, cw);
        p = put_lit(p, "\" height=\"");
        p = put_int(p, ch);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, colours.colour(heatmap_linear_position(v, range, o.diverging)));
        p = put_lit(p, "\"/>");
        w.end(p);
      }
    }
    w.lit("<text x=\"").i32(sat_sum(int64_t{pwe / 2} + 100))
        .lit("\" y=\"36\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#6366f1\" "
             "font-weight=\"700\">column totals</text>")
        .lit("<text x=\"").i32(sat_sum(int64_t{W} - 119))
        .lit("\" y=\"102\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"9\" fill=\"#f43f5e\" "
             "font-weight=\"700\">row totals</text>");
  }
  return heatmap_finish_page(c, heatmap_hover_json(o.hover_items));
}

}  // namespace zq::plot
