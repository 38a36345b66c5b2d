// Large grids drawn without one element per cell: the cells of one colour
// joined into one path, and one hover target over the grid that carries the
// cells' values and names (the page finds the cell under the pointer from
// its position, html/grid_hover.hpp). Past a few thousand cells one element
// per cell, each with its entry animation and hover styles, makes a page
// take seconds to open and paint; the merged drawing opens in well under one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

// Grids of more cells than this are drawn merged. Every catalogue sample and
// every usual small matrix stays below it, with its own element per cell.
inline constexpr size_t kHeatmapMergedCells = 1600;
inline bool heatmap_draws_merged(size_t cells) { return cells > kHeatmapMergedCells; }

struct HeatmapMergedGrid {
  int32_t left = 0;  // where edge 0 of each axis stands
  int32_t top = 0;
  std::span<const int32_t> x_edges;  // C + 1 column edges from `left`, nondecreasing
  std::span<const int32_t> y_edges;  // R + 1 row edges from `top`
  std::span<const uint32_t> fills;   // R x C colours, row by row
  std::span<const double> values;    // R x C values (the cards' data-v)
  // The names the cards show, whole and not escaped (as data-r and data-c
  // are written); empty spans for cards without names.
  std::span<const std::string_view> row_names;
  std::span<const std::string_view> col_names;
};

// The labels as cards name them: whole, as data-r and data-c are (the drawn
// labels are the ones shortened).
std::vector<std::string_view> heatmap_card_names(std::span<const std::string> labels);

// Cell (i, j) covers exactly [X[j], X[j+1]) x [Y[i], Y[i+1]): a row or column
// without extent draws nothing (drawn one pixel wide it would lie under its
// neighbour anyway). Runs of one colour along a row become one rectangle of
// its colour's path; the paths come in the order their colours first appear.
// Then the hover target and the outline of the hovered cell.
void heatmap_write_merged_cells(std::string& out, const HeatmapMergedGrid& grid);

// The same grid with a dot at every cell's centre instead of the cell: one
// path per colour and diameter, each a stroke of the colour with round ends
// written with `attributes` (after its stroke attributes);
// the hover target covers the cells, so that a cell's card is found anywhere
// over its cell.
void heatmap_write_merged_dots(std::string& out, const HeatmapMergedGrid& grid, std::span<const double> radii,
                               std::string_view attributes);

// "</svg>", the hover script of the merged grid and the page tail.
std::string heatmap_finish_merged_page(ChartCanvas& c, std::string_view hover_json);

}  // namespace zq::plot
