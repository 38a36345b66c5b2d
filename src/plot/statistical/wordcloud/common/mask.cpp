/*
 * Decides whether a word's box may stand at a spot by testing five points of it: the centre and
 * the four corners. Both box tests first map each point from page pixels to band units; one then
 * asks the shape formulas, the other looks up the nearest cell of the image mask. The first point
 * found outside rejects the box, and no state is kept between calls.
 */
#include "plot/statistical/wordcloud/common/mask.hpp"

#include <cmath>
#include <limits>

namespace zq::plot {

namespace {

struct Disc {
  double u, v, r;
};
// The bird is the union of these overlapping discs, in band units; a point inside one of them is
// enough.
constexpr Disc kBirdDiscs[] = {{0, 0, 0.55},    {0.4, -0.2, 0.42},  {-0.35, 0.15, 0.42}, {0.25, 0.45, 0.36},
                               {-0.15, -0.4, 0.32}, {0.55, 0.25, 0.30}, {0.1, -0.55, 0.28}};

double sq(double x) { return x * x; }

// Rounded to the nearest integer (halves away from zero), saturated to the
// 32-bit range (NaN gives 0) and clamped to 0..limit-1.
int64_t mask_cell(double t, int32_t limit) {
  const double r = std::round(t);
  int64_t c;
  // The NaN and range tests must come before the cast, which is undefined for a value the integer
  // type cannot hold.
  if (std::isnan(r)) c = 0;
  else if (r >= 2147483647.0) c = std::numeric_limits<int32_t>::max();
  else if (r <= -2147483648.0) c = std::numeric_limits<int32_t>::min();
  else c = static_cast<int64_t>(r);
  if (c > limit - 1) c = limit - 1;
  if (c < 0) c = 0;
  return c;
}

}  // namespace

bool wordcloud_mask_contains(MaskShape shape, double u, double v) {
  switch (shape) {
    case MaskShape::Rect: return std::fabs(u) <= 1 && std::fabs(v) <= 1;
    case MaskShape::Disk: return u * u + v * v <= 1;
    case MaskShape::Heart: {
      const double a = u * u + v * v - 1;
      // The cubic term is added because v grows downwards: the lobes are at the top and the tip at
      // (0, 1).
      return a * a * a + u * u * (v * v * v) <= 0;
    }
    case MaskShape::Bird:
      for (const Disc& d : kBirdDiscs)
        if (sq(u - d.u) + sq(v - d.v) <= d.r * d.r) return true;
      return false;
    case MaskShape::Glasses:
      // Two elliptical lenses around u = -0.5 and 0.5, joined by a thin bar across the gap from
      // -0.08 to 0.08.
      return sq((u - 0.5) / 0.42) + sq(v / 0.34) <= 1 || sq((u + 0.5) / 0.42) + sq(v / 0.34) <= 1 ||
             (std::fabs(v) <= 0.05 && std::fabs(u) <= 0.55);
    case MaskShape::Diamond: return std::fabs(u) + std::fabs(v) <= 1;
    case MaskShape::Star: {
      const double d2 = u * u + v * v;
      if (d2 <= 0.0001) return true;
      // The edge swings between 0.45 and 1 with five peaks a turn; the added quarter turn points
      // one of them straight up, at (0, -1).
      return std::sqrt(d2) <= 0.45 + 0.55 * std::fabs(std::cos(2.5 * (std::atan2(v, u) + M_PI / 2)));
    }
  }
  return false;
}

bool wordcloud_shape_box_fits(MaskShape shape, double x, double y, double w, double h, double cx, double cy,
                              double rx, double ry) {
  const double px[5] = {x + w / 2, x, x + w, x, x + w};
  const double py[5] = {y + h / 2, y, y, y + h, y + h};
  for (int i = 0; i < 5; ++i)
    if (!wordcloud_mask_contains(shape, (px[i] - cx) / rx, (py[i] - cy) / ry)) return false;
  return true;
}

bool wordcloud_image_box_fits(std::span<const int32_t> mask, int32_t mask_width, int32_t mask_height, double x,
                              double y, double w, double h, double cx, double cy, double rx, double ry) {
  if (mask.empty() || mask_width <= 0 || mask_height <= 0) return true;
  const double px[5] = {x + w / 2, x, x + w, x, x + w};
  const double py[5] = {y + h / 2, y, y, y + h, y + h};
  for (int i = 0; i < 5; ++i) {
    const double a = ((px[i] - cx) / rx + 1) / 2;
    const double b = ((py[i] - cy) / ry + 1) / 2;
    if (a < 0 || a > 1 || b < 0 || b > 1) return false;
    // Scaled by the size less one, so both band edges hit the outermost cells: with 5 columns, a =
    // 0.6 gives 2.4 and column 2, a = 1 gives column 4.
    const int64_t column = mask_cell(a * (mask_width - 1.0), mask_width);
    const int64_t row = mask_cell(b * (mask_height - 1.0), mask_height);
    // In 64 bits: the product of two 32-bit sizes cannot overflow here.
    const int64_t at = row * int64_t{mask_width} + column;
    if (at < 0 || static_cast<uint64_t>(at) >= mask.size() || mask[static_cast<size_t>(at)] == 0) return false;
  }
  return true;
}

}  // namespace zq::plot
