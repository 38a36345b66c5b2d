// What the scene picture draws with: colours as the scene script mixes
// them (hx2rgb, sh, mixc), and an SVG being written whose gradients are
// gathered apart (one per distinct set of stops) and put in front.
// Coordinates are written to a tenth of a pixel.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/scene/scene_camera.hpp"

namespace zq::plot::scene {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// "#rrggbb" (the first six digits after the first character; 0 where they
// do not read), as the script's hx2rgb.
Rgb hex_rgb(std::string_view hex);
// Each channel plus k, rounded and held in 0 ... 255 (sh).
Rgb shade(Rgb c, double k);
// a + (b - a) s per channel, rounded (mixc).
Rgb mix(Rgb a, Rgb b, double s);
// Each channel times f, rounded.
Rgb scaled(Rgb c, double f);

// A coordinate to a tenth of a pixel, without trailing zeros; 0 for NaN,
// held within +-1e6.
void push_coord(std::string& out, double v);

// How an element is painted: a fill, a stroke, or both (written as
// attributes).
struct Paint {
  std::string attributes;
  static Paint fill(Rgb c, double alpha = 1.0);
  static Paint stroke(Rgb c, double alpha, double width);
  // A fill by reference (a gradient from Picture::gradient).
  static Paint fill_url(std::string_view id);
  Paint& and_stroke(Rgb c, double alpha, double width);
  Paint& with(std::string_view more);  // extra attributes, such as " stroke-linecap=\"round\""
};

struct GradientStop {
  double offset;
  Rgb colour;
  double alpha = 1.0;
};

class Picture {
 public:
  Picture(int32_t width, int32_t height) : width_(width), height_(height) {}

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  std::string& body() { return body_; }

  // The id of a gradient with these stops: a ball's (objectBoundingBox, the
  // light at (fx, fy)) or one laid in the picture's own units (`geometry`
  // holds its attributes, such as x1="..").
  std::string ball_gradient(std::span<const GradientStop> stops, double fx = 0.35, double fy = 0.35);
  std::string user_gradient(bool radial, std::string_view geometry, std::span<const GradientStop> stops);
  // A clip path of the given element text; its id.
  std::string clip(std::string_view element);

  void polygon(std::span<const ScreenPoint> points, const Paint& paint);
  void polyline(std::span<const ScreenPoint> points, const Paint& paint);
  void line(const ScreenPoint& a, const ScreenPoint& b, const Paint& paint);
  void circle(double x, double y, double r, const Paint& paint);
  // Round dots of one colour and size, one path for all.
  void dots(std::span<const ScreenPoint> centres, Rgb colour, double diameter);
  void ellipse(double x, double y, double rx, double ry, const Paint& paint);
  // A path given as its d text.
  void path(std::string_view d, const Paint& paint);
  // A text at (x, y) on its baseline; anchor "start", "middle" or "end".
  void text(double x, double y, std::string_view text, double size, std::string_view anchor, Rgb fill,
            double alpha = 1.0, std::string_view weight = {});

  // The document: root, gradients, then what was drawn.
  std::string finish(std::string_view background_element) const;

 private:
  std::string gradient(std::string key, std::string element_start, std::string_view element_end,
                       std::span<const GradientStop> stops);
  int32_t width_, height_;
  std::string defs_, body_;
  std::map<std::string, std::string> ids_;
  size_t next_id_ = 0;
};

// "M x y l dx dy ..." of the points (no closing), in tenths of a pixel; a
// point within half a pixel of the last one written is left out.
void append_points_path(std::string& out, std::span<const ScreenPoint> points);

}  // namespace zq::plot::scene
