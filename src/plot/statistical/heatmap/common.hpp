// What the heatmap renderers share: the matrix shape and its value range,
// the colour position of a value, the cell edges, the SVG frame and the page,
// and the common renderer most styles draw with.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/heatmap/options.hpp"

namespace zq::plot {

// R rows and C columns; the column labels are the row labels when none are given.
struct HeatmapShape {
  size_t rows = 0;
  size_t cols = 0;
  std::span<const std::string> col_names;
  // No row, no column or fewer values than cells: nothing is drawn.
  bool drawable(std::span<const double> matrix) const { return rows > 0 && cols > 0 && matrix.size() / cols >= rows; }
  size_t cells() const { return rows * cols; }
};
HeatmapShape heatmap_shape(const HeatmapOptions& o);

// The smallest and largest finite value (0 and 1 when none is finite).
struct HeatmapRange {
  double lo = 0.0;
  double hi = 1.0;
  double span() const { return hi - lo; }
  double range() const;  // span, at least 1e-12
  double amax() const;   // largest magnitude, at least 1e-12
};
HeatmapRange heatmap_value_range(std::span<const double> values);

// The cells a renderer draws with their range; none when nothing is drawn.
struct HeatmapCells {
  HeatmapShape shape;
  std::span<const double> values;  // the first R x C entries
  HeatmapRange range;
};
std::optional<HeatmapCells> heatmap_cells(const HeatmapOptions& o);

// Colour position of a value, clamped to [0, 1]: 0.5 for NaN and infinities;
// symmetric about 0 when diverging, else linear between lo and hi.
double heatmap_linear_position(double v, const HeatmapRange& r, bool diverging);

std::vector<int32_t> heatmap_uniform_positions(size_t n, int32_t step);
// n cells over `total` pixels, edge k at round(k x total / n): cells of about
// total / n pixels that end exactly at `total`.
std::vector<int32_t> heatmap_spread_positions(size_t n, int32_t total);

// How n cells share `room` pixels on one axis: `step` pixels each (room div n)
// while that is at least `least`; below it the cells shrink so that the grid
// keeps to its room (spread), instead of a floor that would run the grid past
// the picture's edge.
struct HeatmapAxisCells {
  int32_t step = 0;  // uniform cell size; 0 when spread
  int32_t room = 0;
  bool spread = false;
  // The size of one of the n cells, in pixels (a fraction when spread).
  double pitch(size_t n) const {
    return spread ? static_cast<double>(room) / static_cast<double>(std::max<size_t>(n, 1)) : step;
  }
};
HeatmapAxisCells heatmap_axis_cells(size_t n, int32_t room, int32_t least);
std::vector<int32_t> heatmap_axis_positions(size_t n, const HeatmapAxisCells& cells);
std::vector<int32_t> heatmap_weighted_positions(std::span<const double> weights, size_t n, int32_t total);

// Column and row sums of the finite entries, in index order from -0.0.
std::vector<double> heatmap_column_totals(std::span<const double> matrix, size_t rows, size_t cols);
std::vector<double> heatmap_row_totals(std::span<const double> matrix, size_t rows, size_t cols);

// The look of a page: its background and where and how its title stands.
struct HeatmapPageLook {
  uint32_t background = 0xF8F9FA;
  int32_t title_y = 22;
  uint32_t title_fill = 0x1A202C;
};
// Next page id, page head, the SVG root of width x height, the background
// rect and the title (centred, bold, never cut; nothing when empty).
ChartCanvas heatmap_begin_page(std::string_view title, int32_t width, int32_t height, size_t svg_reserve,
                               const HeatmapPageLook& look = {});
// The cards as the page's hover JSON ("[]" without any).
std::string heatmap_hover_json(std::span<const html::HoverItem> items);
// "</svg>" and the page tail.
std::string heatmap_finish_page(ChartCanvas& c, std::string_view hover_json);

// The names an element per cell holds in its own room; the rest of a cell
// takes well under 300 bytes.
inline constexpr size_t kCellNamesRoom = 640;

// The hover attributes of a cell: ` data-idx="k" data-v="v` (the value's
// quote left open), then optionally `" data-r="row" data-c="col` (escaped).
inline char* put_cell_data(char* p, size_t k, double v) {
  p = put_lit(p, " data-idx=\"");
  p = put_u64(p, k);
  p = put_lit(p, "\" data-v=\"");
  return put_data_value(p, v);
}
inline char* put_cell_names(char* p, std::string_view row, std::string_view col) {
  p = put_lit(p, "\" data-r=\"");
  p = std::copy(row.begin(), row.end(), p);
  p = put_lit(p, "\" data-c=\"");
  return std::copy(col.begin(), col.end(), p);
}
// The same into a writer's element begun at p, the names being the cards'
// whole labels (escaped): long ones go on their own, past the element's
// room; returns where the element goes on.
inline char* put_cell_names(MarkWriter& w, char* p, std::string_view row, std::string_view col) {
  if (row.size() + col.size() <= kCellNamesRoom) return put_cell_names(p, row, col);
  w.end(p);
  w.lit("\" data-r=\"").text(row).lit("\" data-c=\"").text(col);
  return w.begin(MarkWriter::kElementRoom);
}

// How the cells are drawn: one element per cell, or merged (large grids,
// merged_cells.hpp); by the number of cells unless a caller (a test that
// compares the two) says.
enum class HeatmapCellDrawing : uint8_t { BySize, PerCell, Merged };

// The common renderer. The second form takes the hover JSON ready-made (for
// styles that draw the cells in another order than the caller gave them).
std::string heatmap_render_common(const HeatmapOptions& options);
std::string heatmap_render_common_with_cards(const HeatmapOptions& options, std::string_view hover_json,
                                             HeatmapCellDrawing drawing = HeatmapCellDrawing::BySize);

}  // namespace zq::plot
