/*
 * Lays out a matrix of values as a heatmap and writes it as an SVG page. The shape is settled
 * first and rejects a matrix with too few values; the layout then fixes the value range, margins
 * and pixel edges, against which labels are fitted and cells placed. Each value becomes a position
 * in [0, 1] and then a colour, except in categorical charts, where the value's rank picks a
 * palette entry. The range, shape, edge and page helpers also stand alone for other renderers. A
 * page is opened, filled and finished in that order, since all steps append to one string.
 */
#include "plot/statistical/heatmap/common.hpp"

#include <algorithm>
#include <cmath>

#include "core/text/ascii_text.hpp"
#include "html/page.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/heatmap/labels.hpp"
#include "plot/statistical/heatmap/layout.hpp"
#include "plot/statistical/heatmap/merged_cells.hpp"
#include "plot/statistical/heatmap/numbers.hpp"
#include "plot/statistical/heatmap/style.hpp"

namespace zq::plot {

namespace {

// NaN fails both comparisons and would come back unchanged, so the callers here turn away
// non-finite values first.
double clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

// Distinct finite values, ascending, take palette entries 0, 1, 2, ... (modulo
// its length); equal values share one, NaN and infinities keep entry 0.
std::vector<uint32_t> categorical_fills(std::span<const double> cells, std::span<const uint32_t> palette) {
  // Sorting runs on the finite values alone, so `finite` maps a sorted entry back to its cell. For
  // cells 5, NaN, 2, 5 it holds 0, 2, 3; value 2 gets rank 0 and both 5s rank 1.
  std::vector<size_t> finite;
  std::vector<double> values;
  for (size_t k = 0; k < cells.size(); ++k)
    if (std::isfinite(cells[k])) {
      finite.push_back(k);
      values.push_back(cells[k]);
    }
  const std::vector<size_t> order = sort_order_permutation(values.size(), values, {}, "asc");
  // Needs a non-empty palette: entry 0 is read here and the length is a divisor below.
  std::vector<uint32_t> fills(cells.size(), palette[0]);
  size_t rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && values[order[i]] != values[order[i - 1]]) ++rank;
    fills[finite[order[i]]] = palette[rank % palette.size()];
  }
  return fills;
}

// Expects a drawable shape, since it takes the first R x C matrix values unchecked. Sums are made
// in 64 bits and saturated, so extreme sizes stop at the int32 limits instead of wrapping.
HeatmapLayout common_layout(const HeatmapOptions& o, const HeatmapShape& shape) {
  HeatmapLayout g;
  g.shape = shape;
  g.range = heatmap_value_range(o.matrix.first(shape.cells()));
  // The log scale works on ln(v + 1) with negatives raised to 0, so zero is a valid input. The
  // floor on the next value keeps the later division defined when all cells are equal.
  g.lnlo = std::log(std::max(g.range.lo, 0.0) + 1.0);
  g.lnrange = std::max(std::log(std::max(g.range.hi, 0.0) + 1.0) - g.lnlo, 1e-12);
  g.bar_right = !o.categorical && text::ascii_iequals(o.colorbar_position, "right");
  const int32_t rm = g.bar_right ? 90 : 24;
  g.width = o.width;
  g.pw = sat_sum(int64_t{o.width} - rm - kHeatmapLeft);
  // The grid is laid out over at least 40 px even if the margins leave less; g.pw keeps the
  // unraised width.
  const int32_t pwe = g.pw >= 41 ? g.pw : 40;
  const HeatmapAxisCells across = heatmap_axis_cells(shape.cols, pwe, 4);
  // A given height wins; otherwise the rows aim at square cells. Ten rows with a 20 px column step
  // give 200 + 140 = 340; 300 columns spread over 600 px with 100 rows also give 600 x 100 / 300 +
  // 140 = 340. Capping the row count keeps the 64-bit product from overflowing.
  if (o.height >= 1) g.height = o.height;
  else if (across.spread) g.height = sat_i32(std::round(static_cast<double>(pwe) * static_cast<double>(shape.rows) /
                                                        static_cast<double>(shape.cols)) + 140.0);
  else g.height = sat_sum(int64_t{across.step} * static_cast<int64_t>(std::min<size_t>(shape.rows, INT32_MAX)) + 140);
  g.ph = sat_sum(int64_t{g.height} - 140);
  const int32_t phe = g.ph >= 41 ? g.ph : 40;
  // Weights count only when there is exactly one per column; any other number falls back to equal
  // cells. Rows follow the same rule.
  g.x_edges = o.col_weights.size() == shape.cols ? heatmap_weighted_positions(o.col_weights, shape.cols, pwe)
                                                  : heatmap_axis_positions(shape.cols, across);
  g.y_edges = o.row_weights.size() == shape.rows ? heatmap_weighted_positions(o.row_weights, shape.rows, phe)
                                                  : heatmap_axis_positions(shape.rows, heatmap_axis_cells(shape.rows, phe, 4));
  g.xr = sat_sum(int64_t{o.width} - rm);
  return g;
}

// Diverging takes precedence over the log scale when both are set. With a range of -2 to 4, -2
// lands at -2 / 4 x 0.5 + 0.5 = 0.25. On a log scale from 0 to 99, 9 lands at ln 10 / ln 100 =
// 0.5.
double cell_position(double v, const HeatmapOptions& o, const HeatmapLayout& g) {
  if (!std::isfinite(v)) return 0.5;
  if (o.diverging) return clamp01(v / g.range.amax() * 0.5 + 0.5);
  if (o.log_scale) return clamp01((std::log(std::max(v, 0.0) + 1.0) - g.lnlo) / g.lnrange);
  return clamp01((v - g.range.lo) / g.range.range());
}

void write_column_labels(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g) {
  const size_t C = g.shape.cols;
  // Reads edge j + 1, so C columns need C + 1 edges. The sum is 64-bit because two large edges
  // could overflow an int32.
  auto centre = [&](size_t j) { return sat_sum((int64_t{g.x_edges[j]} + g.x_edges[j + 1]) / 2 + kHeatmapLeft); };
  // Climbing labels stay under the title and inside the picture's right edge.
  const HeatmapColumnLabels labels =
      heatmap_column_labels({g.shape.col_names, {}}, g.x_edges, o.col_label_angle, 9, kHeatmapTop - 80,
                            o.title.empty() ? 80 - 4 : 80 - 30, g.width - 4.0 - centre(C - 1));
  const HeatmapLook look(kHeatmapLabel.font, kHeatmapLabel.ink.dark);
  for (size_t j = 0; j < C; ++j)
    if (labels.fit.draws(j))
      heatmap_write_slanted_label(w, labels.fit, j, g.shape.col_names[j], centre(j), 80, o.col_label_angle,
                                  labels.anchor(), look);
}

// The y of row i's centre, as its cells and label use it.
int32_t row_centre(const HeatmapLayout& g, size_t i) {
  // At least 1 px, as for the cells: rows squeezed together by rounding still have a height. The
  // per-cell loop repeats this arithmetic, so change both together.
  const int32_t hh = std::max(sat_sum(int64_t{g.y_edges[i + 1]} - g.y_edges[i]), 1);
  return sat_sum(int64_t{kHeatmapTop} + g.y_edges[i] + hh / 2);
}

// Row i's name, in `look` (kHeatmapLabel's, made once for the rows).
void write_row_label(MarkWriter& w, const LabelFit& fit, size_t i, std::string_view label, int32_t yc,
                     std::string_view look) {
  // The name ends at x 95, the same figure from which the row fit takes its width limit of 95 - 4;
  // move them together.
  write_fitted_label(w, fit, i, label, {95.0, static_cast<double>(sat_sum(int64_t{yc} + 3))}, "end", look);
}

}  // namespace

// The floor keeps divisions defined: in a constant matrix v - lo is 0, so every finite cell gets
// position 0.
double HeatmapRange::range() const { return std::max(hi - lo, 1e-12); }
// In an all-zero matrix the floor makes the diverging position 0 / 1e-12 x 0.5 + 0.5, the middle
// of the scale.
double HeatmapRange::amax() const { return std::max({std::fabs(lo), std::fabs(hi), 1e-12}); }

// col_names is a view of the options' strings and must not outlive them. Without column labels the
// matrix is square: three labels call for nine values.
HeatmapShape heatmap_shape(const HeatmapOptions& o) {
  HeatmapShape s;
  s.rows = o.labels.size();
  s.col_names = o.col_labels.empty() ? o.labels : o.col_labels;
  s.cols = s.col_names.size();
  return s;
}

// The bounds start inverted, so lo > hi afterwards means that no finite value was seen, and the
// default range is returned.
HeatmapRange heatmap_value_range(std::span<const double> values) {
  double lo = INFINITY, hi = -INFINITY;
  for (double v : values)
    if (std::isfinite(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (lo > hi) return {};
  return {lo, hi};
}

// Leaves out the log scale that cell_position knows. In a range of 10 to 30, 15 gives 5 / 20 =
// 0.25.
double heatmap_linear_position(double v, const HeatmapRange& r, bool diverging) {
  if (!std::isfinite(v)) return 0.5;
  return clamp01(diverging ? v / r.amax() * 0.5 + 0.5 : (v - r.lo) / r.range());
}

// Returns n + 1 edges, the first at 0: three cells of 20 px give 0, 20, 40, 60. The running edge
// is clamped at each step, so a huge grid piles up at the int32 limit rather than wrapping.
std::vector<int32_t> heatmap_uniform_positions(size_t n, int32_t step) {
  std::vector<int32_t> p(n + 1);
  int64_t at = 0;
  for (size_t k = 0; k <= n; ++k, at = std::clamp<int64_t>(at + step, INT32_MIN, INT32_MAX)) p[k] = sat_sum(at);
  return p;
}

// Whole-pixel division, with n = 0 counted as 1. With room 600 and least 4, 100 cells get 6 px
// each, while 200 would get 3 and are spread instead. A uniform grid can end short of its room:
// 605 px for 100 cells leaves 5 unused.
HeatmapAxisCells heatmap_axis_cells(size_t n, int32_t room, int32_t least) {
  const int64_t step = room / static_cast<int64_t>(std::min<size_t>(std::max<size_t>(n, 1), INT64_MAX));
  if (step >= least) return {static_cast<int32_t>(step), room, false};
  return {0, room, true};
}

// Rounding each edge rather than a width keeps errors from adding up: 10 cells over 25 px start at
// 0, 3, 5, 8, 10, so widths alternate between 3 and 2. With more cells than pixels, neighbouring
// edges coincide.
std::vector<int32_t> heatmap_spread_positions(size_t n, int32_t total) {
  std::vector<int32_t> p(n + 1);
  const double per = static_cast<double>(total) / static_cast<double>(std::max<size_t>(n, 1));
  for (size_t k = 0; k <= n; ++k) p[k] = sat_i32(std::round(static_cast<double>(k) * per));
  // Pins the last edge against floating-point error in k x per.
  p[n] = total;
  return p;
}

std::vector<int32_t> heatmap_axis_positions(size_t n, const HeatmapAxisCells& cells) {
  return cells.spread ? heatmap_spread_positions(n, cells.room) : heatmap_uniform_positions(n, cells.step);
}

// Zero, negative, NaN and infinite weights count as nothing and leave their cell with two equal
// edges. Weights 1 and 3 over 200 px give edges 0, 50, 200. If no weight counts, all edges are 0.
std::vector<int32_t> heatmap_weighted_positions(std::span<const double> weights, size_t n, int32_t total) {
  auto counted = [](double w) { return w > 0.0 && w < INFINITY; };
  double sum = -0.0;
  for (size_t k = 0; k < n && k < weights.size(); ++k)
    if (counted(weights[k])) sum += weights[k];
  const double scale = std::max(sum, 1e-12);
  std::vector<int32_t> p(n + 1, 0);
  // Adds the same weights in the same order as `sum`, so the final ratio is exactly 1 for an
  // ordinary sum and the last edge meets `total`.
  double running = -0.0;
  for (size_t k = 1; k <= n; ++k) {
    if (k - 1 < weights.size() && counted(weights[k - 1])) running += weights[k - 1];
    p[k] = sat_i32(std::round(running / scale * total));
  }
  return p;
}

namespace {

std::vector<double> finite_totals(std::span<const double> matrix, size_t rows, size_t cols, bool per_column) {
  // Adding to -0.0 returns the other operand unchanged, sign of zero included, which a start at
  // 0.0 would not. A row or column without finite entries therefore totals -0.0.
  std::vector<double> t(per_column ? cols : rows, -0.0);
  for (size_t i = 0; i < rows; ++i)
    for (size_t j = 0; j < cols; ++j)
      if (const double v = matrix[i * cols + j]; std::isfinite(v)) t[per_column ? j : i] += v;
  return t;
}

}  // namespace

std::vector<double> heatmap_column_totals(std::span<const double> matrix, size_t rows, size_t cols) {
  return finite_totals(matrix, rows, cols, true);
}

std::vector<double> heatmap_row_totals(std::span<const double> matrix, size_t rows, size_t cols) {
  return finite_totals(matrix, rows, cols, false);
}

// `values` is a view into the options' matrix. Entries beyond R x C are cut off before the range
// is taken, so surplus values cannot shift the colours.
std::optional<HeatmapCells> heatmap_cells(const HeatmapOptions& o) {
  HeatmapCells c;
  c.shape = heatmap_shape(o);
  if (!c.shape.drawable(o.matrix)) return std::nullopt;
  c.values = o.matrix.first(c.shape.cells());
  c.range = heatmap_value_range(c.values);
  return c;
}

ChartCanvas heatmap_begin_page(std::string_view title, int32_t width, int32_t height, size_t svg_reserve,
                               const HeatmapPageLook& look) {
  ChartCanvas c;
  c.width = width;
  c.height = height;
  canvas_begin(c, title, svg_reserve + 20000 + title.size());
  std::string& out = c.out;
  svg_open_root(out, width, height);
  // The leading angle bracket closes the root tag, which svg_open_root leaves unfinished. The
  // background comes first because SVG paints in document order.
  out.append("><rect width=\"100%\" height=\"100%\" fill=\"");
  push_colour(out, look.background);
  out.append("\"/>");
  svg_write_plain_title(out, width, title, look.title_y, look.title_fill);
  return c;
}

std::string heatmap_hover_json(std::span<const html::HoverItem> items) {
  return html::hover_items_to_json(items);
}

std::string heatmap_finish_page(ChartCanvas& c, std::string_view hover_json) { return canvas_finish(c, hover_json); }

// Tests the shape before turning the hover items into JSON, so an undrawable matrix costs nothing.
// The call below tests again because it can also be entered directly.
std::string heatmap_render_common(const HeatmapOptions& o) {
  const HeatmapShape shape = heatmap_shape(o);
  if (!shape.drawable(o.matrix)) return "";
  return heatmap_render_common_with_cards(o, heatmap_hover_json(o.hover_items));
}

std::string heatmap_render_common_with_cards(const HeatmapOptions& o, std::string_view hover_json,
                                             HeatmapCellDrawing drawing) {
  const HeatmapShape shape = heatmap_shape(o);
  if (!shape.drawable(o.matrix)) return "";
  const size_t R = shape.rows, C = shape.cols;
  const std::span<const double> cells = o.matrix.first(shape.cells());
  const HeatmapLayout g = common_layout(o, shape);
  const HeatmapColours colours(o);
  std::vector<uint32_t> category_fills;
  // The default palette stands in for an empty one, which categorical_fills could not index.
  if (o.categorical) category_fills = categorical_fills(cells, o.palette.empty() ? kDefaultPalette : o.palette);
  auto fill_of = [&](size_t k) {
    return o.categorical ? category_fills[k] : colours.colour(cell_position(cells[k], o, g));
  };
  const LabelFit row_fit = heatmap_row_label_fit({o.labels.first(R), {}}, g.y_edges, 9, 95 - 4);
  const HeatmapLook row_look(kHeatmapLabel.font, kHeatmapLabel.ink.dark);
  // An explicit Merged or PerCell overrides the cell count; only BySize consults it.
  const bool merged = drawing == HeatmapCellDrawing::Merged ||
                      (drawing == HeatmapCellDrawing::BySize && heatmap_draws_merged(shape.cells()));

  ChartCanvas c = heatmap_begin_page(o.title, g.width, g.height,
                                     merged ? shape.cells() * 24 + 8192 : shape.cells() * 220 + 2048);
  if (merged) {
    {
      // Each writer lives in its own block, so none is open while the merged cells or the page
      // tail are appended to c.out.
      MarkWriter w(c.out);
      write_column_labels(w, o, g);
      for (size_t i = 0; i < R; ++i)
        if (row_fit.draws(i)) write_row_label(w, row_fit, i, o.labels[i], row_centre(g, i), row_look);
    }
    // The category fills are moved out here, so fill_of must not be called for a categorical chart
    // after this line; the loop below is guarded accordingly.
    std::vector<uint32_t> fills = o.categorical ? std::move(category_fills) : std::vector<uint32_t>(cells.size());
    if (!o.categorical)
      for (size_t k = 0; k < cells.size(); ++k) fills[k] = fill_of(k);
    const std::vector<std::string_view> row_names = heatmap_card_names(o.labels.first(R));
    const std::vector<std::string_view> col_names = heatmap_card_names(shape.col_names);
    heatmap_write_merged_cells(c.out, {kHeatmapLeft, kHeatmapTop, g.x_edges, g.y_edges, fills, cells, row_names,
                                       col_names});
    {
      MarkWriter w(c.out);
      // Written after the cells so that the lines paint over them. Categories have no levels
      // between them, hence neither contours nor a colour bar.
      if (o.contour && o.contour_levels > 0 && !o.categorical) heatmap_write_contour_path(w, o, g);
      if (!o.categorical) heatmap_write_colour_bar(w, o, g, colours);
    }
    return heatmap_finish_merged_page(c, hover_json);
  }
  {
    MarkWriter w(c.out);
    write_column_labels(w, o, g);
    // Per-column pieces written once: x, width and the escaped data-c.
    std::vector<std::string> data_c(C);
    std::vector<int32_t> cell_w(C);
    for (size_t j = 0; j < C; ++j) {
      data_c[j] = xml_escaped(shape.col_names[j]);
      // A column whose edges coincide still gets a 1 px cell.
      cell_w[j] = std::max(sat_sum(int64_t{g.x_edges[j + 1]} - g.x_edges[j]), 1);
    }
    const bool texts = o.show_values || o.annotate;
    const int32_t threshold = o.annotate ? 10 : o.value_min_cell;
    // Value texts in one form for the chart, each only where it fits its cell.
    const ValueTextForm form = texts ? value_text_form(cells) : ValueTextForm{};
    for (size_t i = 0; i < R; ++i) {
      const int32_t hh = std::max(sat_sum(int64_t{g.y_edges[i + 1]} - g.y_edges[i]), 1);
      const int32_t y = sat_sum(int64_t{kHeatmapTop} + g.y_edges[i]);
      const int32_t yc = sat_sum(int64_t{y} + hh / 2);
      const std::string data_r = xml_escaped(o.labels[i]);
      if (row_fit.draws(i)) write_row_label(w, row_fit, i, o.labels[i], yc, row_look);
      for (size_t j = 0; j < C; ++j) {
        const size_t k = i * C + j;
        const double v = cells[k];
        const uint32_t fill = fill_of(k);
        const int32_t x = sat_sum(int64_t{kHeatmapLeft} + g.x_edges[j]);
        const int32_t ww = cell_w[j];
        char* p = w.begin(MarkWriter::kElementRoom);
        // Each literal after the cell data opens with the quote that closes the previous
        // attribute, so the pieces cannot be reordered freely.
        p = put_lit(p, "<rect");
        p = put_cell_data(p, k, v);
        // Long names make this close the element's room and begin another, so the returned pointer
        // must replace p.
        p = put_cell_names(w, p, data_r, data_c[j]);
        p = put_lit(p, "\" x=\"");
        p = put_int(p, x);
        p = put_lit(p, "\" y=\"");
        p = put_int(p, y);
        p = put_lit(p, "\" width=\"");
        p = put_int(p, ww);
        p = put_lit(p, "\" height=\"");
        p = put_int(p, hh);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, fill);
        p = o.flat_cells ? put_lit(p, "\" stroke=\"none\"/>")
                         : put_lit(p, "\" rx=\"2\" stroke=\"#e2e8f0\" stroke-width=\"0.4\"/>");
        w.end(p);
        // Cheap tests come first: a cell too small for even the form's least width is skipped
        // before its number is formatted. The finished text is then measured itself, with 2 px
        // spared: a 40 px cell offers 38.
        if (texts && hh >= threshold && ww >= threshold && form.least_width(9) <= ww - 2) {
          char text[ValueTextForm::kRoom];
          const std::string_view value(text, static_cast<size_t>(form.put(text, v) - text));
          if (!heatmap_value_text_fits(value, 9, ww - 2)) continue;
          p = w.begin(256 + value.size());
          p = put_lit(p, "<text x=\"");
          p = put_int(p, sat_sum(int64_t{x} + ww / 2));
          p = put_lit(p, "\" y=\"");
          p = put_int(p, yc);
          p = put_lit(p, "\" text-anchor=\"middle\" dominant-baseline=\"central\"");
          p = put_font(p, kHeatmapCellValue.font);
          p = put_lit(p, " fill=\"#");
          p = put_hex6(p, heatmap_text_is_dark(fill) ? kHeatmapCellValue.ink.dark : kHeatmapCellValue.ink.light);
          p = put_lit(p, "\">");
          p = std::copy(value.begin(), value.end(), p);
          p = put_lit(p, "</text>");
          w.end(p);
        }
      }
    }
    if (o.contour && o.contour_levels > 0 && !o.categorical) heatmap_write_contours(w, o, g);
    if (!o.categorical) heatmap_write_colour_bar(w, o, g, colours);
  }
  return heatmap_finish_page(c, hover_json);
}

}  // namespace zq::plot
