// The box a browser measures around one drawn shape (getBBox): its own
// geometry, without its transform, from the attributes this library's
// writers use (rect, circle, ellipse, line, polyline, polygon, path).
#pragma once
#include <optional>

#include "html/svg_tags.hpp"

namespace zq::html {

struct ShapeBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// None for a tag that is no shape (a group, a text).
std::optional<ShapeBox> shape_box(const SvgTag& tag);

}  // namespace zq::html
