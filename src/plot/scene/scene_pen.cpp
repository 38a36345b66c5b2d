/*
 * Writes a picture as SVG text, from colour arithmetic and number formatting up to whole elements.
 * Drawing calls append to the body in call order, so later elements cover earlier ones. Gradients
 * and clip paths go to a separate string of definitions, and the caller gets an id back to refer
 * to them. Picture::finish joins both, definitions first. Paths are built from whole tenths of a
 * pixel, so their relative steps add up exactly to the rounded points.
 */
#include "plot/scene/scene_pen.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot::scene {

namespace {

// A text's face; its size, weight and fill are the caller's.
constexpr FontRole kTextFont{kTitleFace};

// Rounds, then limits: 254.6 gives 255 and -3 gives 0.
int channel(double v) { return static_cast<int>(std::clamp(std::round(v), 0.0, 255.0)); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects channels in 0 ... 255; one outside would spill into its neighbours' bits.
uint32_t packed(Rgb c) {
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}

// An opacity (or an offset) to two decimals, without trailing zeros.
void push_alpha(std::string& out, double a) {
  // NaN counts as opaque. Whole hundredths make both ends exact to test: 0.996 becomes 100 and is
  // written "1", 0.004 becomes 0 and is written "0".
  const long h = std::lround(std::clamp(std::isnan(a) ? 1.0 : a, 0.0, 1.0) * 100);
  if (h == 100 || h == 0) {
    out.push_back(h ? '1' : '0');
    return;
  }
  out.append("0.");
  // 0.05 is 5 hundredths and needs this zero, or it would read as 0.5.
  if (h < 10) out.push_back('0');
  // 50 hundredths are written as "5" after the point, 35 stay "35".
  push_int(out, static_cast<int32_t>(h % 10 ? h : h / 10));
}

void colour_attribute(std::string& out, std::string_view name, Rgb c, double alpha) {
  out.push_back(' ');
  out.append(name);
  out.append("=\"");
  push_colour(out, packed(c));
  out.push_back('"');
  // From 0.995 up the opacity would round to 1, which is SVG's default, so nothing is written. NaN
  // fails the test too, which agrees with push_alpha reading it as 1.
  if (alpha < 0.995) {
    out.push_back(' ');
    // SVG names this one "stop-opacity", without "color"; "fill" and "stroke" just take the
    // suffix.
    out.append(name == "stop-color" ? std::string_view("stop") : name);
    out.append("-opacity=\"");
    push_alpha(out, alpha);
    out.push_back('"');
  }
}

void stop_elements(std::string& out, std::span<const GradientStop> stops) {
  for (const GradientStop& s : stops) {
    out.append("<stop offset=\"");
    // Offsets share push_alpha's limits and its two decimals, so stops less than 0.01 apart may be
    // written at the same offset.
    push_alpha(out, s.offset);
    out.push_back('"');
    colour_attribute(out, "stop-color", s.colour, s.alpha);
    out.append("/>");
  }
}

}  // namespace

Rgb hex_rgb(std::string_view hex) {
  // parseInt of up to six hex digits after the first character, 0 when
  // none reads.
  int v = 0, digits = 0;
  // The first character is skipped whatever it is. Short input is read as one number and not
  // widened: "#fff" is 0x000fff, so r = 0, g = 15, b = 255.
  for (size_t i = 1; i < hex.size() && i < 7; ++i) {
    const int d = hex_digit(hex[i]);
    if (d < 0) break;
    v = v * 16 + d;
    ++digits;
  }
  if (!digits) v = 0;
  return {v >> 16 & 255, v >> 8 & 255, v & 255};
}

Rgb shade(Rgb c, double k) { return {channel(c.r + k), channel(c.g + k), channel(c.b + k)}; }

// s = 0 gives a and s = 1 gives b; an s outside that range runs past them until channel() limits
// it.
Rgb mix(Rgb a, Rgb b, double s) {
  return {channel(a.r + (b.r - a.r) * s), channel(a.g + (b.g - a.g) * s), channel(a.b + (b.b - a.b) * s)};
}

Rgb scaled(Rgb c, double f) { return {channel(c.r * f), channel(c.g * f), channel(c.b * f)}; }

void push_coord(std::string& out, double v) {
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, -1e6, 1e6);
  // Taking the sign and the digits from the rounded tenths avoids a "-0": -0.04 becomes 0 tenths
  // and is written "0", while 12.34 becomes 123 and is written "12.3".
  const auto tenths = static_cast<int64_t>(std::llround(v * 10));
  if (tenths < 0) out.push_back('-');
  const uint64_t a = static_cast<uint64_t>(tenths < 0 ? -tenths : tenths);
  push_u64(out, a / 10);
  if (a % 10) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + a % 10));
  }
}

Paint Paint::fill(Rgb c, double alpha) {
  Paint p;
  colour_attribute(p.attributes, "fill", c, alpha);
  return p;
}

Paint Paint::stroke(Rgb c, double alpha, double width) {
  Paint p;
  // SVG fills shapes with black unless told otherwise, which would fill in an open polyline.
  p.attributes = " fill=\"none\"";
  return p.and_stroke(c, alpha, width);
}

Paint Paint::fill_url(std::string_view id) {
  Paint p;
  p.attributes.append(" fill=\"url(#").append(id).append(")\"");
  return p;
}

// Appends to what is there and returns the same object, so a fill and a stroke can be chained. The
// width goes through push_coord and keeps one decimal.
Paint& Paint::and_stroke(Rgb c, double alpha, double width) {
  colour_attribute(attributes, "stroke", c, alpha);
  attributes.append(" stroke-width=\"");
  push_coord(attributes, width);
  attributes.push_back('"');
  return *this;
}

Paint& Paint::with(std::string_view more) {
  attributes.append(more);
  return *this;
}

std::string Picture::gradient(std::string key, std::string element_start, std::string_view element_end,
                              std::span<const GradientStop> stops) {
  // The key now holds the opening text and the stops as they will be written, all but the id.
  // Gradients that differ only below the written precision therefore share one definition.
  stop_elements(key, stops);
  if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
  // The counter is shared with clip(), so a gradient and a clip path of one picture cannot get the
  // same id.
  std::string id = "g" + std::to_string(next_id_++);
  defs_.append(element_start).append(" id=\"").append(id).append("\">");
  stop_elements(defs_, stops);
  defs_.append(element_end);
  ids_.emplace(std::move(key), id);
  return id;
}

std::string Picture::ball_gradient(std::span<const GradientStop> stops, double fx, double fy) {
  std::string start = "<radialGradient fx=\"";
  push_alpha(start, fx);
  start.append("\" fy=\"");
  push_alpha(start, fy);
  start.push_back('"');
  // The opening text serves twice, as the tag and as the start of the key, so equal stops with the
  // light elsewhere get a gradient of their own.
  return gradient(start, start, "</radialGradient>", stops);
}

std::string Picture::user_gradient(bool radial, std::string_view geometry, std::span<const GradientStop> stops) {
  std::string start = radial ? "<radialGradient" : "<linearGradient";
  // The geometry is appended directly after the quote, so it has to start with a blank.
  start.append(" gradientUnits=\"userSpaceOnUse\"").append(geometry);
  return gradient(start, start, radial ? "</radialGradient>" : "</linearGradient>", stops);
}

// Unlike gradients, clip paths are not looked up first: each call adds a definition, and the
// element goes in as markup without escaping.
std::string Picture::clip(std::string_view element) {
  std::string id = "g" + std::to_string(next_id_++);
  defs_.append("<clipPath id=\"").append(id).append("\">").append(element).append("</clipPath>");
  return id;
}

namespace {

// Applies the same limits as push_coord, so the differences taken between two results stay far
// from overflow.
int64_t tenths_of(double v) {
  if (std::isnan(v)) v = 0;
  return static_cast<int64_t>(std::llround(std::clamp(v, -1e6, 1e6) * 10));
}

// A number of tenths as the path grammar reads it: "12", "-2.3", ".5".
void push_tenths(std::string& out, int64_t t) {
  if (t < 0) out.push_back('-');
  const uint64_t a = static_cast<uint64_t>(t < 0 ? -t : t);
  if (a >= 10 || a == 0) push_u64(out, a / 10);
  if (a % 10) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + a % 10));
  }
}

// " dx dy" of a relative step: no blank before a minus sign.
void push_step(std::string& out, int64_t dx, int64_t dy) {
  push_tenths(out, dx);
  if (dy >= 0) out.push_back(' ');
  push_tenths(out, dy);
}

}  // namespace

void append_points_path(std::string& out, std::span<const ScreenPoint> points) {
  if (points.empty()) return;
  // x and y hold the last point written, not the last one read. Small steps therefore add up until
  // one reaches 5 tenths, and a slow curve keeps its shape.
  int64_t x = tenths_of(points[0].x), y = tenths_of(points[0].y);
  out.push_back('M');
  push_tenths(out, x);
  out.push_back(' ');
  push_tenths(out, y);
  bool open = false;
  for (size_t k = 1; k < points.size(); ++k) {
    const int64_t px = tenths_of(points[k].x), py = tenths_of(points[k].y);
    // A point within half a pixel of the last one drawn adds nothing (the
    // last point of all is kept).
    if (k + 1 < points.size() && std::abs(px - x) < 5 && std::abs(py - y) < 5) continue;
    // One "l" serves all the pairs that follow. After it a blank is needed only before a pair
    // without a minus sign, since the sign already separates the numbers.
    if (!open) out.push_back('l');
    else if (px - x >= 0) out.push_back(' ');
    open = true;
    push_step(out, px - x, py - y);
    x = px;
    y = py;
  }
}

// Each dot is a segment of no length whose round caps paint a disc as wide as the stroke. "h0"
// leaves the pen on the centre, so the next relative "m" counts from there.
void Picture::dots(std::span<const ScreenPoint> centres, Rgb colour, double diameter) {
  if (centres.empty()) return;
  body_.append("<path d=\"");
  int64_t x = 0, y = 0;
  for (size_t k = 0; k < centres.size(); ++k) {
    const int64_t px = tenths_of(centres[k].x), py = tenths_of(centres[k].y);
    body_.push_back(k ? 'm' : 'M');
    if (k) {
      push_step(body_, px - x, py - y);
    } else {
      push_tenths(body_, px);
      body_.push_back(' ');
      push_tenths(body_, py);
    }
    body_.append("h0");
    x = px;
    y = py;
  }
  body_.push_back('"');
  body_.append(Paint::stroke(colour, 1, diameter).with(" stroke-linecap=\"round\"").attributes);
  body_.append("/>");
}

void Picture::polygon(std::span<const ScreenPoint> points, const Paint& paint) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) return;
  body_.append("<path d=\"");
  append_points_path(body_, points);
  body_.append("Z\"").append(paint.attributes).append("/>");
}

void Picture::polyline(std::span<const ScreenPoint> points, const Paint& paint) {
  if (points.size() < 2) return;
  body_.append("<path d=\"");
  append_points_path(body_, points);
  body_.append("\"").append(paint.attributes).append("/>");
}

void Picture::line(const ScreenPoint& a, const ScreenPoint& b, const Paint& paint) {
  const ScreenPoint ends[] = {a, b};
  polyline(ends, paint);
}

void Picture::circle(double x, double y, double r, const Paint& paint) {
  body_.append("<circle cx=\"");
  push_coord(body_, x);
  body_.append("\" cy=\"");
  push_coord(body_, y);
  body_.append("\" r=\"");
  // SVG does not allow a negative radius; 0 simply draws nothing.
  push_coord(body_, std::max(0.0, r));
  body_.append("\"").append(paint.attributes).append("/>");
}

void Picture::ellipse(double x, double y, double rx, double ry, const Paint& paint) {
  body_.append("<ellipse cx=\"");
  push_coord(body_, x);
  body_.append("\" cy=\"");
  push_coord(body_, y);
  body_.append("\" rx=\"");
  push_coord(body_, std::max(0.0, rx));
  body_.append("\" ry=\"");
  push_coord(body_, std::max(0.0, ry));
  body_.append("\"").append(paint.attributes).append("/>");
}

void Picture::path(std::string_view d, const Paint& paint) {
  if (d.empty()) return;
  body_.append("<path d=\"").append(d).append("\"").append(paint.attributes).append("/>");
}

void Picture::text(double x, double y, std::string_view text, double size, std::string_view anchor, Rgb fill,
                   double alpha, std::string_view weight) {
  if (text.empty()) return;
  body_.append("<text x=\"");
  push_coord(body_, x);
  body_.append("\" y=\"");
  push_coord(body_, y);
  body_.push_back('"');
  push_font(body_, kTextFont);
  body_.append(" font-size=\"");
  push_coord(body_, size);
  body_.push_back('"');
  if (anchor != "start") body_.append(" text-anchor=\"").append(anchor).append("\"");
  if (!weight.empty()) body_.append(" font-weight=\"").append(weight).append("\"");
  colour_attribute(body_, "fill", fill, alpha);
  body_.push_back('>');
  // Only the text itself is escaped; anchor and weight are written as given.
  append_xml_escaped(body_, text);
  body_.append("</text>");
}

std::string Picture::finish(std::string_view background_element) const {
  std::string out;
  out.reserve(body_.size() + defs_.size() + background_element.size() + 200);
  svg_open_root(out, width_, height_);
  out.push_back('>');
  if (!defs_.empty()) out.append("<defs>").append(defs_).append("</defs>");
  // The background comes before the body, so it lies behind all that was drawn. A gradient it
  // refers to must have been made on this picture before finish is called.
  out.append(background_element).append(body_).append("</svg>");
  return out;
}

}  // namespace zq::plot::scene
