// The squarified layout's cases, tile by tile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/statistical/treemap/squarify.hpp"

using namespace zq::plot;

namespace {

// Writes one tuple of x, y, width and height per tile, joined in the order returned, so a single
// string comparison checks count, order and geometry. Two decimals absorb floating-point noise.
std::string tiles_of(const std::vector<double>& values, TileRect rect) {
  std::string out;
  char buf[96];
  for (const TileRect& t : treemap_squarify(values, rect)) {
    std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f %.2f)", t.x, t.y, t.width, t.height);
    out += buf;
  }
  return out;
}

}  // namespace

TEST(TreemapSquarify, Table) {
  const struct {
    std::vector<double> values;
    TileRect rect;
    const char* want;
  } cases[] = {
      {{}, {0, 0, 100, 100}, ""},
      {{5}, {3, 4, 10, 20}, "(3.00 4.00 10.00 20.00)"},
      {{0, 0}, {10, 20, 100, 100}, "(10.00 20.00 0.00 0.00)(10.00 20.00 0.00 0.00)"},
      // A tie in the worst ratio extends the row.
      {{1, 1}, {0, 0, 100, 100}, "(0.00 0.00 100.00 50.00)(0.00 50.00 100.00 50.00)"},
      {{1, 1}, {0, 0, 200, 100}, "(0.00 0.00 100.00 100.00)(100.00 0.00 100.00 100.00)"},
      {{1, 1}, {0, 0, 100, 200}, "(0.00 0.00 100.00 100.00)(0.00 100.00 100.00 100.00)"},
      {{3, 1}, {0, 0, 100, 100}, "(0.00 0.00 75.00 100.00)(75.00 0.00 25.00 100.00)"},
      {{0, 1}, {0, 0, 100, 100}, "(0.00 0.00 100.00 0.00)(0.00 0.00 100.00 100.00)"},
      {{1, 0, 0}, {0, 0, 100, 100}, "(0.00 0.00 100.00 100.00)(0.00 0.00 0.00 0.00)(0.00 0.00 0.00 0.00)"},
      {{1, 2}, {0, 0, 0, 100}, "(0.00 0.00 0.00 0.00)(0.00 0.00 0.00 0.00)"},
      // The order is kept.
      {{1, 9}, {0, 0, 100, 100}, "(0.00 0.00 100.00 10.00)(0.00 10.00 100.00 90.00)"},
      {{9, 1}, {0, 0, 100, 100}, "(0.00 0.00 90.00 100.00)(90.00 0.00 10.00 100.00)"},
      {{6, 6, 4, 3, 2, 2, 1},
       {0, 0, 600, 400},
       "(0.00 0.00 300.00 200.00)(0.00 200.00 300.00 200.00)(300.00 0.00 171.43 233.33)"
       "(471.43 0.00 128.57 233.33)(300.00 233.33 120.00 166.67)(420.00 233.33 120.00 166.67)"
       "(540.00 233.33 60.00 166.67)"},
  };
  for (const auto& c : cases) EXPECT_EQ(tiles_of(c.values, c.rect), c.want);
}
