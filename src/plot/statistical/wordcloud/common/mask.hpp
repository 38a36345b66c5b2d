// Where a word may go: the seven mask shapes and the two box fit tests of
// the spiral placement (against a shape, against an image mask).
#pragma once
#include <cstdint>
#include <span>

#include "plot/statistical/wordcloud/options.hpp"

namespace zq::plot {

// Whether (u, v) lies inside the shape; u and v run -1..1 across the band,
// v growing downwards. A NaN coordinate is outside every shape.
bool wordcloud_mask_contains(MaskShape shape, double u, double v);

// The box (x, y, w, h) fits when its centre and four corners lie inside the
// shape mapped onto the band of centre (cx, cy) and half extents (rx, ry).
bool wordcloud_shape_box_fits(MaskShape shape, double x, double y, double w, double h, double cx, double cy,
                              double rx, double ry);

// The same five points against an image mask of mask_width x mask_height
// entries (row-major, 0 = outside) stretched over the band. Without a usable
// mask (empty, or a size of 0 or below) every box fits; an entry past the
// end of the list is outside.
bool wordcloud_image_box_fits(std::span<const int32_t> mask, int32_t mask_width, int32_t mask_height, double x,
                              double y, double w, double h, double cx, double cy, double rx, double ry);

}  // namespace zq::plot
