// The matrix as a table: value cells coloured by value, a total at the end of
// every row, a total row below and the grand total in the corner.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/labels.hpp"
#include "plot/statistical/heatmap/merged_cells.hpp"
#include "plot/statistical/heatmap/renderers.hpp"
#include "plot/statistical/heatmap/style.hpp"

namespace zq::plot {

namespace {

// One table cell: a rect and its centred text.
struct TableCell {
  int32_t x, y, w, h, text_y;
};

// The table's numbers, each in its cell only where it fits; a total whose
// text does not fit keeps its value in a <title> of its cell.
struct TableText {
  ValueTextForm form;
  char buf[ValueTextForm::kRoom];
  std::string_view text;
  bool fits(double v, const TableCell& c, double font) {
    text = std::string_view(buf, static_cast<size_t>(form.put(buf, v) - buf));
    return c.h >= 10 && text_width_estimate(text, font) <= c.w - 2;
  }
  bool may_fit(const TableCell& c, double font) const { return c.h >= 10 && form.least_width(font) <= c.w - 2; }
};

// A total's cell, its text in `look` (kPivotTotal, or kPivotGrandTotal in the corner).
void write_total(MarkWriter& w, TableText& t, const TableCell& c, uint32_t fill, const TextRole& look,
                 double value) {
  w.lit("<rect x=\"").i32(c.x).lit("\" y=\"").i32(c.y).lit("\" width=\"").i32(c.w).lit("\" height=\"").i32(c.h)
      .lit("\" fill=\"#").hex6(fill).lit("\" stroke=\"#ffffff\" stroke-width=\"0.6\"");
  if (!t.fits(value, c, look.font.size)) {
    w.lit("><title>");
    w.end(std::copy(t.text.begin(), t.text.end(), w.begin(t.text.size())));
    w.lit("</title></rect>");
    return;
  }
  w.lit("/><text x=\"").i32(sat_sum(int64_t{c.x} + c.w / 2)).lit("\" y=\"").i32(c.text_y)
      .lit("\" text-anchor=\"middle\"");
  w.end(put_heatmap_look(w.begin(256), look.font, look.ink.dark));
  w.lit(">");
  w.end(std::copy(t.text.begin(), t.text.end(), w.begin(t.text.size())));
  w.lit("</text>");
}

// The headers of one side, the TOTAL last: every one the fit draws, and
// TOTAL always, without those closer to it than the fit's spacing.
template <typename Write>
void write_headers(const LabelFit& fit, size_t count, Write write) {
  for (size_t j = 0; j < count; ++j)
    if (fit.draws(j) && count - j >= fit.every) write(j);
  write(count);
}

std::vector<std::string> with_total(std::span<const std::string> labels) {
  std::vector<std::string> all(labels.begin(), labels.end());
  all.emplace_back("TOTAL");
  return all;
}

}  // namespace

std::string heatmap_render_pivot(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const int32_t W = o.width;
  // The table has one more column and one more row for the totals; cells of
  // at least 6 pixels while they fit, smaller ones that keep to the room past that.
  const int32_t room_x = std::max(sat_sum(int64_t{W} - 210), 40);
  const HeatmapAxisCells across = heatmap_axis_cells(C + 1, room_x, 6);
  const int32_t H = o.height >= 1 ? o.height
                                  : sat_i32(std::round(across.pitch(C + 1) * static_cast<double>(R + 1)) + 150.0);
  const HeatmapAxisCells down = heatmap_axis_cells(R + 1, std::max(sat_sum(int64_t{H} - 150), 40), 6);
  const std::vector<int32_t> X = heatmap_axis_positions(C + 1, across), Y = heatmap_axis_positions(R + 1, down);
  auto col_x = [&](size_t j) { return sat_sum(110 + int64_t{X[j]}); };
  auto col_w = [&](size_t j) { return std::max(sat_sum(int64_t{X[j + 1]} - X[j]), 1); };
  auto row_y = [&](size_t i) { return sat_sum(90 + int64_t{Y[i]}); };
  auto row_h = [&](size_t i) { return std::max(sat_sum(int64_t{Y[i + 1]} - Y[i]), 1); };
  auto text_y = [&](size_t i) { return sat_sum(int64_t{row_y(i)} + row_h(i) / 2 + 3); };
  const int32_t tx = col_x(C), ty = row_y(R);
  const std::vector<double> col_totals = heatmap_column_totals(cells, R, C);
  const std::vector<double> row_totals = heatmap_row_totals(cells, R, C);
  double grand = -0.0;
  for (double t : col_totals) grand += t;
  const HeatmapColours colours(o);
  const bool merged = heatmap_draws_merged(shape.cells());
  TableText table;
  // One form for the cells and the totals.
  const double grand_total[] = {grand};
  for (std::span<const double> values : {cells, std::span<const double>(col_totals),
                                         std::span<const double>(row_totals), std::span<const double>(grand_total)})
    table.form.fixed2 = table.form.fixed2 && value_text_form(values).fixed2;
  // Headers centred over the value columns and the total column, row
  // labels end-anchored left of the rows and the total row.
  const std::vector<std::string> col_heads = with_total(shape.col_names), row_heads = with_total(o.labels.first(R));
  LabelFitRequest across_heads;
  across_heads.pitch = heatmap_label_spacing(X);
  across_heads.font_size = 10;
  across_heads.room = 0;  // the table lies below: no slanted headers
  across_heads.left_room = col_x(0) + col_w(0) / 2.0;
  across_heads.right_room = W - (tx + col_w(C) / 2.0);
  const LabelFit col_fit = fit_labels(col_heads, across_heads);
  // Bold texts run wider than the estimate of plain ones.
  const LabelFit row_fit = heatmap_row_label_fit({row_heads, {}}, Y, 10, 104 - 14);

  ChartCanvas c = heatmap_begin_page(o.title, W, H, merged ? shape.cells() * 24 + 8192 : shape.cells() * 220 + 4096);
  {
    MarkWriter w(c.out);
    const HeatmapLook header_look(kPivotHeader.font, kPivotHeader.ink.dark);
    const HeatmapLook total_look(kPivotTotalHeader.font, kPivotTotalHeader.ink.dark);
    write_headers(col_fit, C, [&](size_t j) {
      write_fitted_label(w, col_fit, j, col_heads[j], {static_cast<double>(sat_sum(int64_t{col_x(j)} + col_w(j) / 2)), 82.0}, "middle",
                         j == C ? total_look : header_look);
    });
    auto row_head = [&](size_t i) {
      write_fitted_label(w, row_fit, i, row_heads[i], {104.0, static_cast<double>(text_y(i))}, "end",
                         i == R ? total_look : header_look);
    };
    std::vector<bool> row_drawn(R + 1, false);
    write_headers(row_fit, R, [&](size_t i) { row_drawn[i] = true; });
    for (size_t i = 0; i < R; ++i) {
      const int32_t ry = row_y(i), ly = text_y(i);
      if (row_drawn[i]) row_head(i);
      for (size_t j = 0; j < C && !merged; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        const uint32_t fill = colours.colour(heatmap_linear_position(v, range, o.diverging));
        const int32_t x = col_x(j), cw = col_w(j);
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
        p = put_int(p, row_h(i));
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, fill);
        p = put_lit(p, "\" stroke=\"#ffffff\" stroke-width=\"0.6\"/>");
        w.end(p);
        // The card of the cell names its value where the text does not fit.
        const TableCell cell{x, ry, cw, row_h(i), ly};
        if (!table.may_fit(cell, 10) || !table.fits(v, cell, 10)) continue;
        p = w.begin(256 + table.text.size());
        p = put_lit(p, "<text x=\"");
        p = put_int(p, sat_sum(int64_t{x} + cw / 2));
        p = put_lit(p, "\" y=\"");
        p = put_int(p, ly);
        p = put_lit(p, "\" text-anchor=\"middle\"");
        p = put_font(p, kPivotCellValue.font);
        p = put_lit(p, " fill=\"#");
        p = put_hex6(p, heatmap_text_is_dark(fill) ? kPivotCellValue.ink.dark : kPivotCellValue.ink.light);
        p = put_lit(p, "\">");
        p = std::copy(table.text.begin(), table.text.end(), p);
        w.end(put_lit(p, "</text>"));
      }
      write_total(w, table, {tx, ry, col_w(C), row_h(i), ly}, 0x1E293B, kPivotTotal, row_totals[i]);
    }
    const int32_t tly = text_y(R);
    row_head(R);
    for (size_t j = 0; j < C; ++j)
      write_total(w, table, {col_x(j), ty, col_w(j), row_h(R), tly}, 0x1E293B, kPivotTotal, col_totals[j]);
    write_total(w, table, {tx, ty, col_w(C), row_h(R), tly}, 0x312E81, kPivotGrandTotal, grand);
  }
  if (merged) {
    std::vector<uint32_t> fills(cells.size());
    for (size_t k = 0; k < cells.size(); ++k)
      fills[k] = colours.colour(heatmap_linear_position(cells[k], range, o.diverging));
    heatmap_write_merged_cells(c.out, {110, 90, std::span<const int32_t>(X).first(C + 1),
                                       std::span<const int32_t>(Y).first(R + 1), fills, cells, {}, {}});
    return heatmap_finish_merged_page(c, heatmap_hover_json(o.hover_items));
  }
  return heatmap_finish_page(c, heatmap_hover_json(o.hover_items));
}

}  // namespace zq::plot
