// The drawing surface the native painters paint on. The window implements it
// over the GUI's draw list; tests implement it to record shapes. Colours are
// RGBA bytes, unmultiplied.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace zq::viewer {

using Rgba = std::array<uint8_t, 4>;

struct Point {
  float x = 0, y = 0;
};

// Where a text's anchor point sits on its box.
enum class TextAnchor : uint8_t { LeftTop, CenterTop, RightCenter, LeftCenter, Center, CenterBottom };

class Painter {
 public:
  virtual ~Painter() = default;
  virtual void circle_filled(Point centre, float radius, Rgba fill) = 0;
  virtual void line(Point a, Point b, float width, Rgba colour) = 0;
  virtual void rect_filled(Point min, Point max, Rgba fill) = 0;
  virtual void rect_stroke(Point min, Point max, float width, Rgba colour) = 0;
  virtual void text(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) = 0;
  // Text in a monospace face; surfaces with one face use it for both.
  virtual void text_monospace(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) {
    this->text(at, anchor, text, size, colour);
  }
  // A circle's outline; surfaces without one of their own draw it as 32
  // straight segments.
  virtual void circle_stroke(Point centre, float radius, float width, Rgba colour) {
    constexpr int kSides = 32;
    Point last{centre.x + radius, centre.y};
    for (int k = 1; k <= kSides; ++k) {
      float a = 6.2831853f * static_cast<float>(k) / kSides;
      Point next{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
      line(last, next, width, colour);
      last = next;
    }
  }
  // A closed polygon through `ring`, filled through `triangles` (index
  // triples into `ring`, so concave outlines fill correctly) and outlined
  // with `outline_width` (none at 0). Surfaces without fills of their own
  // draw only the outline, as straight segments.
  virtual void polygon(std::span<const Point> ring, std::span<const uint32_t> triangles, Rgba fill,
                       float outline_width, Rgba outline) {
    (void)triangles;
    (void)fill;
    if (outline_width <= 0 || ring.size() < 2) return;
    for (size_t i = 0; i < ring.size(); ++i) line(ring[i], ring[(i + 1) % ring.size()], outline_width, outline);
  }
};

}  // namespace zq::viewer

namespace zq::viewer {

// The values at a plot's near edge (bottom, or left when horizontal) and at
// its far edge.
struct ValueRange {
  double lo = 0.0;
  double hi = 1.0;
  // In halves where the span or the difference overflow (ends near +-1.8e308).
  double fraction(double v) const {
    const double d = v - lo, span = hi - lo;
    if (std::isfinite(d) && std::isfinite(span)) return d / span;
    return (v / 2 - lo / 2) / (hi / 2 - lo / 2);
  }
};

}  // namespace zq::viewer
