// The matrix as a table: value cells coloured by value, a total at the end of
// every row, a total row below and the grand total in the corner.
#include <algorithm>
#include <cmath>

#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

namespace {

// One table cell: a rect and its centred text.
struct TableCell {
  int32_t x, y, w, h, text_y;
};

void write_total(MarkWriter& w, const TableCell& c, uint32_t fill, std::string_view size, double value) {
  w.lit("<rect x=\"").i32(c.x).lit("\" y=\"").i32(c.y).lit("\" width=\"").i32(c.w).lit("\" height=\"").i32(c.h)
      .lit("\" fill=\"#").hex6(fill).lit("\" stroke=\"#ffffff\" stroke-width=\"0.6\"/>")
      .lit("<text x=\"").i32(sat_sum(int64_t{c.x} + c.w / 2)).lit("\" y=\"").i32(c.text_y)
      .lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"").text(size)
      .lit(size == "11" ? "\" fill=\"#fef3c7\" font-weight=\"800\">" : "\" fill=\"#fde68a\" font-weight=\"700\">")
      .fixed2(value).lit("</text>");
}

void write_header(MarkWriter& w, int32_t x, int32_t y, std::string_view anchor, std::string_view label,
                  bool total) {
  w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"").text(anchor)
      .lit("\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"");
  if (total) w.lit("#6366f1\" font-weight=\"800\">");
  else w.lit("#374151\" font-weight=\"600\">");
  w.xml(label).lit("</text>");
}

}  // namespace

std::string heatmap_render_pivot(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const int32_t W = o.width;
  const auto r64 = static_cast<int64_t>(std::min<size_t>(R, INT32_MAX));
  const auto c64 = static_cast<int64_t>(std::min<size_t>(C, INT32_MAX));
  const int32_t cw = static_cast<int32_t>(std::max<int64_t>(std::max<int64_t>(int64_t{W} - 210, 40) / (c64 + 1), 6));
  const int32_t H = o.height >= 1 ? o.height : sat_sum(int64_t{cw} * (r64 + 1) + 150);
  const int32_t ch = static_cast<int32_t>(std::max<int64_t>(std::max<int64_t>(int64_t{H} - 150, 40) / (r64 + 1), 6));
  const int32_t tx = sat_sum(110 + c64 * cw);
  const int32_t ty = sat_sum(90 + r64 * ch);
  const std::vector<double> col_totals = heatmap_column_totals(cells, R, C);
  const std::vector<double> row_totals = heatmap_row_totals(cells, R, C);
  double grand = -0.0;
  for (double t : col_totals) grand += t;
  const HeatmapColours colours(o);
  auto col_x = [&](size_t j) { return sat_sum(110 + static_cast<int64_t>(j) * cw); };

  ChartCanvas c = heatmap_begin_page(o.title, W, H, shape.cells() * 220 + 4096);
  {
    MarkWriter w(c.out);
    for (size_t j = 0; j < C; ++j)
      write_header(w, sat_sum(int64_t{col_x(j)} + cw / 2), 82, "middle", cut_to_bytes(shape.col_names[j], 12), false);
    write_header(w, sat_sum(int64_t{tx} + cw / 2), 82, "middle", "TOTAL", true);
    for (size_t i = 0; i < R; ++i) {
      const int32_t ry = sat_sum(90 + static_cast<int64_t>(i) * ch);
      const int32_t ly = sat_sum(int64_t{ry} + ch / 2 + 3);
      write_header(w, 104, ly, "end", cut_to_bytes(o.labels[i], 14), false);
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        const uint32_t fill = colours.colour(heatmap_linear_position(v, range, o.diverging));
        const int32_t x = col_x(j);
        char* p = w.begin(512);
        p = put_lit(p, "<rect");
        p = put_cell_data(p, k, v);
        p = put_lit(p, "\" x=\"");
        p = put_int(p, x);
        p = put_lit(p, "\" y=\"");
        p = put_int(p, ry);
        p = put_lit(p, "\" width=\"");
        p = put_int(p, cw);
        p = put_lit(p, "\" height=\"");
        p = put_int(p, ch);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, fill);
        p = put_lit(p, "\" stroke=\"#ffffff\" stroke-width=\"0.6\"/><text x=\"");
        p = put_int(p, sat_sum(int64_t{x} + cw / 2));
        p = put_lit(p, "\" y=\"");
        p = put_int(p, ly);
        p = put_lit(p, "\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"");
        p = heatmap_text_is_dark(fill) ? put_lit(p, "#1f2937\">") : put_lit(p, "#f9fafb\">");
        p = put_fixed2(p, v);
        p = put_lit(p, "</text>");
        w.end(p);
      }
      write_total(w, {tx, ry, cw, ch, ly}, 0x1E293B, "10", row_totals[i]);
    }
    const int32_t tly = sat_sum(int64_t{ty} + ch / 2 + 3);
    write_header(w, 104, tly, "end", "TOTAL", true);
    for (size_t j = 0; j < C; ++j) write_total(w, {col_x(j), ty, cw, ch, tly}, 0x1E293B, "10", col_totals[j]);
    write_total(w, {tx, ty, cw, ch, tly}, 0x312E81, "11", grand);
  }
  return heatmap_finish_page(c, heatmap_hover_json(o.hover_items));
}

}  // namespace zq::plot
