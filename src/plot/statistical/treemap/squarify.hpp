// The squarified treemap layout: one tile per value, areas proportional to
// the values, rows formed in the given order and kept close to square.
#pragma once
#include <span>
#include <vector>

namespace zq::plot {

struct TileRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Tile k belongs to value k. One value fills the rectangle; a total at or
// below 0 gives zero-sized tiles at the rectangle's corner.
std::vector<TileRect> treemap_squarify(std::span<const double> values, TileRect rect);
// Lays out areas first .. end-1 inside rect, row after row, into tiles.
void treemap_squarify_rows(std::span<const double> areas, TileRect rect, std::span<TileRect> tiles, size_t first,
                           size_t end);

}  // namespace zq::plot
