/*
 * Splits a rectangle into tiles whose areas follow the values. treemap_squarify settles the
 * trivial cases and scales the values to areas; treemap_squarify_rows then fills a strip along the
 * shorter side of the space left, cuts it off and goes on with the remainder. worst_ratio decides
 * where a strip ends. The areas handed to the row step must add up to the rectangle's area, since
 * the ratios weigh them against its side.
 */
#include "plot/statistical/treemap/squarify.hpp"

#include <cmath>
#include <limits>

namespace zq::plot {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The worse aspect ratio of a row from its largest and smallest area.
double worst_ratio(double largest, double smallest, double row_sum, double s2) {
  if (largest <= 0) return kInf;
  const double a = largest * s2 / (row_sum * row_sum);
  // The floor of 1e-12 keeps a zero area from dividing by zero; the ratio turns huge instead,
  // which ends the row before that tile.
  const double b = row_sum * row_sum / (std::max(smallest, 1e-12) * s2);
  if (std::isnan(a)) return b;
  return a < b ? b : a;
}

}  // namespace

std::vector<TileRect> treemap_squarify(std::span<const double> values, TileRect rect) {
  const size_t n = values.size();
  if (n == 0) return {};
  if (n == 1) return {rect};
  double total = 0;
  for (const double v : values) total += v;
  if (total <= 0) return std::vector<TileRect>(n, TileRect{rect.x, rect.y, 0, 0});
  std::vector<double> areas(n);
  for (size_t k = 0; k < n; ++k) areas[k] = values[k] / total * rect.width * rect.height;
  std::vector<TileRect> tiles(n);
  treemap_squarify_rows(areas, rect, tiles, 0, n);
  return tiles;
}

void treemap_squarify_rows(std::span<const double> areas, TileRect r, std::span<TileRect> tiles, size_t first,
                           size_t end) {
  while (first < end) {
    if (end - first == 1) {
      tiles[first] = r;
      return;
    }
    double remaining = 0;
    for (size_t k = first; k < end; ++k) remaining += areas[k];
    if (remaining <= 0) return;
    const double side = r.height <= r.width ? r.height : r.width;
    const double s2 = side * side;
    // Grow the row while its worst ratio does not get worse; a running
    // largest and smallest stand in for rescanning the row.
    double best = kInf, row_sum = 0, largest = 0, smallest = kInf;
    // One tile is accepted from the start, so the outer loop moves on even when the first ratio is
    // NaN. In a 6 x 4 rectangle with areas 6, 6, 4 and more, the ratios are 2.67, 1.5, then 4: two
    // tiles are kept.
    size_t accepted = first + 1, next = first;
    for (;;) {
      bool exhausted = false;
      // Takes in leading zero areas together with the first positive one, as worst_ratio divides
      // by the row's sum.
      do {
        if (next == end) {
          exhausted = true;
          break;
        }
        const double a = areas[next++];
        row_sum += a;
        if (a > largest) largest = a;
        if (a < smallest) smallest = a;
      } while (row_sum / side <= 0);
      if (exhausted) break;
      const double worst = worst_ratio(largest, smallest, row_sum, s2);
      if (!(best >= worst)) break;
      accepted = next;
      best = worst;
    }
    double sum = 0;
    for (size_t k = first; k < accepted; ++k) sum += areas[k];
    if (r.width >= r.height) {
      const double thickness = sum / remaining * r.width;
      double cursor = r.y;
      for (size_t k = first; k < accepted; ++k) {
        const double h = sum > 0 ? areas[k] / sum * r.height : 0;
        tiles[k] = {r.x, cursor, thickness, h};
        cursor += h;
      }
      r = {r.x + thickness, r.y, r.width - thickness, r.height};
    } else {
      const double thickness = sum / remaining * r.height;
      double cursor = r.x;
      for (size_t k = first; k < accepted; ++k) {
        const double w = sum > 0 ? areas[k] / sum * r.width : 0;
        tiles[k] = {cursor, r.y, w, thickness};
        cursor += w;
      }
      r = {r.x, r.y + thickness, r.width, r.height - thickness};
    }
    first = accepted;
  }
}

}  // namespace zq::plot
