// A punch card on a dark canvas: one circle per cell, its area growing with
// the value's magnitude and its colour following the value, with a colour bar.
#include <algorithm>
#include <cmath>

#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/labels.hpp"
#include "plot/statistical/heatmap/merged_cells.hpp"
#include "plot/statistical/heatmap/numbers.hpp"
#include "plot/statistical/heatmap/renderers.hpp"
#include "plot/statistical/heatmap/style.hpp"

namespace zq::plot {

namespace {

// Keeps the plotting room positive on tiny pages: a width of 200 leaves 10 px, which becomes 40.
int32_t usable(int32_t room) { return room >= 41 ? room : 40; }

// `least`: the 1.5-pixel dot, smaller in cells under 3 pixels so that
// neighbouring dots do not cover each other.
double radius(double v, double amax, double s, double least) {
  // A missing value still gets the smallest dot, so its cell keeps a mark and its data.
  if (std::isnan(v)) return least;
  // The square root makes the area, not the radius, follow the magnitude: with s = 40 and amax =
  // 100, a value of 25 gets radius 8.4 and 100 gets 16.8. The factor 0.42 keeps the largest
  // circle's diameter at 0.84 of the cell, clear of its neighbours.
  return std::max(0.42 * s * std::sqrt(std::min(1.0, std::fabs(v) / amax)), least);
}

}  // namespace

std::string heatmap_render_bubble(const HeatmapOptions& o) {
  const std::optional<HeatmapCells> drawn = heatmap_cells(o);
  if (!drawn) return "";
  const auto& [shape, cells, range] = *drawn;
  const size_t R = shape.rows, C = shape.cols;
  const double amax = range.amax();
  const int32_t W = o.width;
  // The 190 px are 100 to the left of the cells for row names and 90 to the right for the colour
  // bar, which begins at W - 76. Widening to 64 bits before subtracting avoids overflow at extreme
  // widths.
  const HeatmapAxisCells across = heatmap_axis_cells(C, usable(sat_sum(int64_t{W} - 190)), 8);
  const double cw = across.pitch(C);
  // Without a given height the rows take the columns' pitch, so cells come out roughly square: a
  // pitch of 30 and 5 rows give 290. The column pitch must therefore be known first.
  const int32_t H = o.height > 0 ? o.height : sat_i32(std::round(cw * static_cast<double>(R)) + 140.0);
  const HeatmapAxisCells down = heatmap_axis_cells(R, usable(sat_sum(int64_t{H} - 140)), 8);
  // The smaller pitch bounds the circles, so they fit their cells in both directions.
  const double s = std::min(cw, down.pitch(R));
  const double least = std::min(1.5, s / 2.0);
  const std::vector<int32_t> X = heatmap_axis_positions(C, across), Y = heatmap_axis_positions(R, down);
  // Cell centres; with uniform cells 100 + cw div 2 + j x cw and 88 + ch div 2 + i x ch.
  std::vector<int32_t> centre_x(C);
  // The positions are cell edges, one more than there are columns, hence X[j + 1]. Edges 0 and 30
  // give a centre at 115.
  for (size_t j = 0; j < C; ++j) centre_x[j] = sat_sum(int64_t{100} + (int64_t{X[j]} + X[j + 1]) / 2);
  auto cx = [&](size_t j) { return centre_x[j]; };
  auto cy = [&](size_t i) { return sat_sum(int64_t{88} + (int64_t{Y[i]} + Y[i + 1]) / 2); };
  const HeatmapColours colours(o);

  // Names are anchored at y 78, 10 px above the cells. A title takes the top 32 px, so 46 is
  // passed where an untitled page passes 74.
  const HeatmapColumnLabels col_labels = heatmap_column_labels(
      {shape.col_names, {}}, X, 40, 10, 88 - 78, o.title.empty() ? 78 - 4 : 78 - 32, W - 4.0 - cx(C - 1));
  const LabelFit row_fit = heatmap_row_label_fit({o.labels.first(R), {}}, Y, 10, 92 - 4);
  auto fill_of = [&](double v) { return colours.colour(heatmap_linear_position(v, range, o.diverging)); };
  // This one choice governs the loops below, the merged dots and the finishing call, which must
  // all agree.
  const bool merged = heatmap_draws_merged(shape.cells());

  ChartCanvas c = heatmap_begin_page(o.title, W, H, merged ? shape.cells() * 64 + 8192 : shape.cells() * 200 + 4096,
                                     {0x0F172A, 24, 0xF1F5F9});
  {
    // The writer is confined to this block, so it is gone before the merged dots are appended to
    // the same c.out; the colour bar opens its own.
    MarkWriter w(c.out);
    const HeatmapLook label_look(kBubbleHeatmapLabel.font, kBubbleHeatmapLabel.ink.dark);
    std::vector<std::string> data_c(C);
    for (size_t j = 0; j < C; ++j) {
      // Escaped once per column rather than per cell, and ahead of the label check: a column whose
      // label is not drawn still needs its name in its circles' data.
      if (!merged) data_c[j] = xml_escaped(shape.col_names[j]);
      if (!col_labels.fit.draws(j)) continue;
      heatmap_write_slanted_label(w, col_labels.fit, j, shape.col_names[j], cx(j), 78, 40, col_labels.anchor(),
                                  label_look);
    }
    for (size_t i = 0; i < R; ++i) {
      const int32_t y = cy(i);
      if (row_fit.draws(i))
        write_fitted_label(w, row_fit, i, o.labels[i], {92.0, static_cast<double>(sat_sum(int64_t{y} + 3))}, "end",
                           label_look);
      // In merged mode this loop writes only the row labels; the dots follow in a single call
      // after it.
      if (merged) continue;
      const std::string data_r = xml_escaped(o.labels[i]);
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        char* p = w.begin(MarkWriter::kElementRoom);
        p = put_lit(p, "<circle");
        p = put_cell_data(p, k, v);
        // Takes the writer as well as the pointer, so carry on from the pointer it returns.
        p = put_cell_names(w, p, data_r, data_c[j]);
        p = put_lit(p, "\" cx=\"");
        p = put_int(p, cx(j));
        p = put_lit(p, "\" cy=\"");
        p = put_int(p, y);
        p = put_lit(p, "\" r=\"");
        p = put_fixed2(p, radius(v, amax, s, least));
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, fill_of(v));
        p = put_lit(p, "\" fill-opacity=\"0.92\" stroke=\"#0a0f1c\" stroke-width=\"0.7\"/>");
        w.end(p);
      }
    }
  }
  if (merged) {
    std::vector<uint32_t> fills(cells.size());
    std::vector<double> radii(cells.size());
    // Both arrays use the row-major index of cells, which ties each dot's fill and radius to its
    // value.
    for (size_t k = 0; k < cells.size(); ++k) {
      fills[k] = fill_of(cells[k]);
      radii[k] = radius(cells[k], amax, s, least);
    }
    const std::vector<std::string_view> row_names = heatmap_card_names(o.labels.first(R));
    const std::vector<std::string_view> col_names = heatmap_card_names(shape.col_names);
    // No outline: around dots of a pixel or two it would hide their colour.
    heatmap_write_merged_dots(c.out, {100, 88, X, Y, fills, cells, row_names, col_names}, radii,
                              " stroke-opacity=\"0.92\"");
  }
  {
    MarkWriter w(c.out);
    const double bar = std::max(static_cast<double>(H) - 140.0, 20.0);
    const double step = bar / 64.0;
    const int32_t bar_x = sat_sum(int64_t{W} - 76);
    // The extra pixel makes neighbouring slices overlap, which hides the gaps that whole-pixel
    // positions would leave. A 150 px bar has steps of 2.34 and slices 3 px high.
    const int32_t slice_h = sat_sum(int64_t{sat_i32(step)} + 1);
    for (int m = 0; m < 64; ++m)
      w.lit("<rect x=\"").i32(bar_x).lit("\" y=\"").i32(sat_sum(int64_t{88} + sat_i32(m * step)))
          .lit("\" width=\"16\" height=\"").i32(slice_h).lit("\" fill=\"#").hex6(colours.colour(1.0 - m / 63.0))
          .lit("\"/>");
    const HeatmapLook tick_look(kBubbleHeatmapTick.font, kBubbleHeatmapTick.ink.dark);
    auto write_tick = [&](int32_t at, std::string_view text) {
      w.lit("<text x=\"").i32(sat_sum(int64_t{W} - 54)).lit("\" y=\"").i32(sat_sum(int64_t{91} + at)).lit("\"");
      put_raw_text(w, tick_look.spaced());
      w.lit(">").text(text).lit("</text>");
    };
    // Five values from the highest on top; one value (a constant matrix)
    // named once, at the bottom where its colour is.
    const int first = range.lo == range.hi ? 4 : 0;
    std::vector<double> values;
    for (int q = first; q <= 4; ++q) values.push_back(range.hi - q * 0.25 * (range.hi - range.lo));
    // The texts start at W - 54, so a room of 52 ends them 2 px inside the page.
    const std::vector<std::string> texts = heatmap_tick_texts(values, range.lo, range.hi, 52, 9);
    // The texts are counted from zero while q may start at 4, hence the shift by first.
    for (int q = first; q <= 4; ++q) write_tick(sat_i32(q * 0.25 * bar), texts[static_cast<size_t>(q - first)]);
  }
  const std::string hover = heatmap_hover_json(o.hover_items);
  return merged ? heatmap_finish_merged_page(c, hover) : heatmap_finish_page(c, hover);
}

}  // namespace zq::plot
