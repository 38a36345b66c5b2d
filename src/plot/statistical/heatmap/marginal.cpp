// The matrix with a bar chart of the column totals above it and one of the
// row totals at its right.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/labels.hpp"
#include "plot/statistical/heatmap/merged_cells.hpp"
#include "plot/statistical/heatmap/renderers.hpp"
#include "plot/statistical/heatmap/style.hpp"

namespace zq::plot {

namespace {

// Starting from 0 makes an empty or all-negative list give 0; a NaN loses the comparison and is
// passed over.
double positive_max(std::span<const double> v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, x);
  return m;
}

// The largest total gets the `full` length and the others a proportional share: 30 of 120 at 60 px
// gives 15. Negative totals count as 0, and the 1e-12 floor keeps the division defined when no
// total is positive.
int32_t bar_length(double total, double most, double full) {
  return sat_i32(std::max(total, 0.0) / std::max(most, 1e-12) * full);
}

}  // namespace

// Geometry and label fits are settled before any markup is written, because the labels' place
// decides their paint. Without drawable cells the result is an empty string, not an empty page.
std::string heatmap_render_marginal(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const int32_t W = o.width;
  // 100 px go to the left margin and 150 to the right: at W = 800 the matrix spans 100 to 650.
  const int32_t pw = sat_sum(int64_t{W} - 250);
  const int32_t pwe = pw >= 41 ? pw : 40;
  // Cells of at least 6 pixels while they fit, smaller ones that keep to the room past that.
  const HeatmapAxisCells across = heatmap_axis_cells(C, pwe, 6);
  // Without a given height, rows take the columns' pitch: 10 rows at 20 px give 200 + 162 = 362.
  // The 162 is 110 px above the matrix and 52 below, and the next line takes it off again.
  const int32_t H = o.height >= 1 ? o.height : sat_i32(std::round(across.pitch(C) * static_cast<double>(R)) + 162.0);
  const int32_t ph = sat_sum(int64_t{H} - 162);
  const std::vector<int32_t> X = heatmap_axis_positions(C, across);
  const std::vector<int32_t> Y = heatmap_axis_positions(R, heatmap_axis_cells(R, ph >= 41 ? ph : 40, 6));
  const std::vector<double> colsum = heatmap_column_totals(cells, R, C);
  const std::vector<double> rowsum = heatmap_row_totals(cells, R, C);
  const double colmax = positive_max(colsum), rowmax = positive_max(rowsum);
  const HeatmapColours colours(o);
  // Offsets are added in 64 bits and then saturated, so extreme sizes cannot overflow.
  auto col_x = [&](size_t j, int64_t plus) { return sat_sum(X[j] + plus); };
  auto row_y = [&](size_t i, int64_t plus) { return sat_sum(Y[i] + plus); };
  auto col_w = [&](size_t j) { return sat_sum(int64_t{X[j + 1]} - X[j]); };
  auto row_h = [&](size_t i) { return sat_sum(int64_t{Y[i + 1]} - Y[i]); };
  // Column labels end at their anchors and hang down to the left: above the
  // grid while they end before it, else below it.
  auto label_x = [&](size_t j) { return col_x(j, int64_t{col_w(j) / 2} + 100); };
  // The anchor line at y = 100 leaves 10 px down to the grid at 110. At 40 degrees that is about
  // 15 px of text, so only very short labels stay here.
  LabelFit col_fit = heatmap_slanted_label_fit({shape.col_names, {}}, X, 40, 9, 110 - 100, INFINITY);
  int32_t label_y = 100;
  if (!col_fit.kept) {
    // Index R is the bottom edge of the last row; the anchors stand 12 px under it. The first
    // label lies nearest the left border, so its anchor sets the sideways room for all, with 4 px
    // spared at both borders.
    label_y = row_y(R, 110 + 12);
    col_fit = heatmap_slanted_label_fit({shape.col_names, {}}, X, 40, 9, H - 4.0 - label_y, label_x(0) - 4.0);
  }
  const LabelFit row_fit = heatmap_row_label_fit({o.labels.first(R), {}}, Y, 9, 94 - 4);
  auto fill_of = [&](double v) { return colours.colour(heatmap_linear_position(v, range, o.diverging)); };
  // 40 x 40 cells still get a rectangle each; 41 x 40 are merged.
  const bool merged = heatmap_draws_merged(shape.cells());

  std::vector<int32_t> cell_x(C), cell_w(C);
  for (size_t j = 0; j < C; ++j) {
    cell_x[j] = col_x(j, 100);
    cell_w[j] = std::max(col_w(j), 1);
  }

  ChartCanvas c = heatmap_begin_page(o.title, W, H, merged ? shape.cells() * 24 + 8192 : shape.cells() * 220 + 4096);
  {
    MarkWriter w(c.out);
    for (size_t j = 0; j < C; ++j) {
      // Bars stand on y = 102 and grow upwards, so the largest starts at y = 42. A zero total
      // still leaves a 1 px mark.
      const int32_t b = bar_length(colsum[j], colmax, 60.0);
      w.lit("<rect x=\"").i32(col_x(j, 101)).lit("\" y=\"").i32(sat_sum(int64_t{102} - b))
          .lit("\" width=\"").i32(std::max(col_w(j) - 2, 1)).lit("\" height=\"").i32(std::max(b, 1))
          .lit("\" fill=\"#6366f1\" fill-opacity=\"0.75\"/>");
    }
    // This is 6 px right of the matrix while the plot width is not raised to its minimum of 40.
    const int32_t row_bar_x = sat_sum(int64_t{W} - 144);
    for (size_t i = 0; i < R; ++i)
      w.lit("<rect x=\"").i32(row_bar_x).lit("\" y=\"").i32(row_y(i, 111))
          .lit("\" width=\"").i32(std::max(bar_length(rowsum[i], rowmax, 50.0), 1)).lit("\" height=\"")
          .i32(std::max(row_h(i) - 2, 1)).lit("\" fill=\"#f43f5e\" fill-opacity=\"0.75\"/>");
    // Above the grid the labels slant across the column totals' bars: a
    // halo in the page's colour keeps them readable over the bars' paint.
    const HeatmapLook label_look(kHeatmapLabel.font, kHeatmapLabel.ink.dark);
    std::string label_paint(label_look);
    // 100 identifies the place above the grid, since the place below starts from 122.
    if (label_y == 100) {
      label_paint += " stroke=\"";
      label_paint += std::string_view(ink_text(page_background()));
      // Painting the stroke first puts the halo under the fill, so it does not thin the letters.
      label_paint += "\" stroke-width=\"2.5\" stroke-opacity=\"0.9\" paint-order=\"stroke\"";
    }
    for (size_t j = 0; j < C; ++j) {
      if (!col_fit.draws(j)) continue;
      heatmap_write_slanted_label(w, col_fit, j, shape.col_names[j], label_x(j), label_y, 40, "end", label_paint);
    }
    for (size_t i = 0; i < R; ++i) {
      const int32_t y = row_y(i, 110);
      // Row labels are written in both modes, so this must come before the merged check. The extra
      // 3 px lower the baseline to centre the text roughly on its row.
      if (row_fit.draws(i))
        write_fitted_label(w, row_fit, i, o.labels[i],
                           {94.0, static_cast<double>(sat_sum(int64_t{y} + row_h(i) / 2 + 3))}, "end",
                           label_look);
      if (merged) continue;
      const int32_t hh = std::max(row_h(i), 1);
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        // The put calls receive only the pointer and cannot check a bound, so the whole rectangle
        // must fit in these 256 bytes.
        char* p = w.begin(256);
        p = put_lit(p, "<rect");
        p = put_cell_data(p, k, v);
        // The leading quote closes the last attribute put_cell_data wrote.
        p = put_lit(p, "\" x=\"");
        p = put_int(p, cell_x[j]);
        p = put_lit(p, "\" y=\"");
        p = put_int(p, y);
        p = put_lit(p, "\" width=\"");
        p = put_int(p, cell_w[j]);
        p = put_lit(p, "\" height=\"");
        p = put_int(p, hh);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, fill_of(v));
        p = put_lit(p, "\"/>");
        w.end(p);
      }
    }
  }
  if (merged) {
    std::vector<uint32_t> fills(cells.size());
    for (size_t k = 0; k < cells.size(); ++k) fills[k] = fill_of(cells[k]);
    // The origin (100, 110) must match the offsets used for bars and labels above. The two empty
    // spans leave the cards without names.
    heatmap_write_merged_cells(c.out, {100, 110, X, Y, fills, cells, {}, {}});
  }
  {
    MarkWriter w(c.out);
    w.lit("<text x=\"").i32(sat_sum(int64_t{pwe / 2} + 100)).lit("\" y=\"36\" text-anchor=\"middle\"");
    w.end(put_heatmap_look(w.begin(256), kHeatmapNoteFont, kHeatmapNoteInk));
    w.lit(">column totals</text>");
    // W - 119 is the middle of the 50 px bar range that starts at W - 144.
    w.lit("<text x=\"").i32(sat_sum(int64_t{W} - 119)).lit("\" y=\"102\" text-anchor=\"middle\"");
    w.end(put_heatmap_look(w.begin(256), kHeatmapNoteFont, kRowTotalsInk));
    w.lit(">row totals</text>");
  }
  const std::string hover = heatmap_hover_json(o.hover_items);
  // The merged ending adds the script that finds the hovered cell from the grid's edges, as merged
  // cells have no elements of their own.
  return merged ? heatmap_finish_merged_page(c, hover) : heatmap_finish_page(c, hover);
}

}  // namespace zq::plot
