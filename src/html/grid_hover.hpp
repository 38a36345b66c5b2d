// Hover cards for a grid drawn without one element per cell (cells of one
// colour merged into one path). The cells' data sit on one group that holds
// an unpainted hover target over the grid:
//
//   data-grid-x  the column edges in SVG user units, C + 1 numbers "x0,x1,..."
//   data-grid-y  the row edges, R + 1 numbers
//   data-grid-v  the cell values as the cards show them, R x C texts row by row
//   data-grid-r, data-grid-c  optional: the row and column names, JSON arrays
//
// and an optional element right after it with `data-grid-mark` outlines the
// cell under the pointer. The script below (written right after the SVG,
// before the page script) finds the cell under the pointer from its position
// and gives the group that cell's data-idx (k = row x C + column, the index
// a drawing with one element per cell would give it) with its data-v, data-r
// and data-c, before the page script reads them: so hover card k is the card
// of cell k, as it would be on an element drawn at k.
#pragma once
#include <string_view>

namespace zq::html {

extern const std::string_view kGridHoverScript;

}  // namespace zq::html
