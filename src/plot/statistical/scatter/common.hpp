// What every scatter style shares: the frame around the points (ranges, page
// head, SVG root, title, ticks, axes, axis titles, page end), the pixel
// position of a point, the point group's data attributes, the colour groups
// and the one marker writer.
#pragma once
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/statistical/common/label_spread.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/scatter/point_axes.hpp"
#include "plot/statistical/scatter/scatter_options.hpp"
#include "plot/statistical/scatter/style.hpp"

namespace zq::plot {

inline constexpr int32_t kScatterLeft = 56;
inline constexpr int32_t kScatterTop = 38;

// The least and greatest of some values: a value replaces a bound only when
// it is strictly beyond it, so NaN never becomes one.
struct Bounds {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  // max(hi - lo, floor), a NaN or smaller difference giving the floor.
  double span_at_least(double floor) const {
    const double d = hi - lo;
    return d > floor ? d : floor;
  }
};

// The widened data box, the two axes and the canvas of one page.
struct ScatterFrame {
  size_t n = 0;  // points drawn: the shorter of x and y
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  DataRange x_data, y_data;  // the finite coordinates
  PointAxes axes;
  ChartCanvas canvas;

  int32_t px(double x) const {
    return sat_sum(int64_t{canvas.plot_left} + sat_i32(canvas.plot_width * axes.x.fraction(x)));
  }
  int32_t bottom() const { return sat_sum(int64_t{canvas.plot_top} + canvas.plot_height); }
  // Pixels above the bottom edge.
  int32_t rise(double y) const { return sat_i32(canvas.plot_height * axes.y.fraction(y)); }
  int32_t py(double y) const { return sat_sum(int64_t{bottom()} - rise(y)); }
  // Both axes keep the frame's ticks: the design's bytes throughout.
  bool kept() const { return axes.x.kept && axes.y.kept; }
};

// The point count and the ranges over the first n points (NaN takes no part),
// widened by 6% (x) and 8% (y) of their extent, at least 1e-9.
ScatterFrame scatter_frame_of(const ScatterOptions& o);

// Bytes reserved per point: what the plain styles write, with room for a label.
inline constexpr size_t kScatterBytesPerPoint = 220;

// With n > 0 only: the axes, the page id, one reservation, the page head,
// the SVG root with its plot area (from the left margin, 56 or wider for
// general y ticks, to `right` px short of the width, height - 90 high), the
// title, `defs` as written, six x and five y intervals, the axes and the
// axis titles.
void scatter_frame_begin(ScatterFrame& f, const ScatterOptions& o, int32_t right, std::string_view defs = {},
                         size_t bytes_per_point = kScatterBytesPerPoint);
// The right margins of the styles: plain, legend, symbol legend, colour bar.
inline constexpr int32_t kScatterPlainRight = 20;
inline constexpr int32_t kScatterLegendRight = 140;
inline constexpr int32_t kScatterSymbolRight = 160;
inline constexpr int32_t kScatterBarRight = 78;
// "</svg>" and the page tail with the caller's cards ("[]" without any).
std::string scatter_frame_finish(ScatterFrame& f, const ScatterOptions& o);

// `<g data-idx="i"` (room: 40 bytes).
char* put_group_idx(char* p, size_t i);
// ` data-x="x" data-y="y"` in two decimals (room: 80 bytes).
char* put_data_xy(char* p, double x, double y);
// The same in the frame's forms (two decimals on kept axes).
void write_data_xy(MarkWriter& w, const ScatterFrame& f, double x, double y);
// ` data-lbl="..."` (escaped) when the point has a name in `names`, then ">".
void end_group_start(MarkWriter& w, std::span<const std::string> names, size_t i);
// The plain point group start: data-idx, data-x, data-y, data-lbl.
void write_point_group_start(MarkWriter& w, const ScatterFrame& f, size_t i, double x, double y,
                             std::span<const std::string> labels);

// A haloed 10 px label over a point, as the labelled styles draw it: its
// first `cut` bytes (a longer label ends in an ellipsis, its whole text in
// a title), centred on x or ending at x near the picture's edges, and drawn
// only where it covers no label taken before (`drawn` false: the point
// carries its name for the card instead).
struct PointLabel {
  std::string_view text;
  std::string_view shown;
  std::string_view anchor;
  int32_t x = 0, y = 0;
  bool drawn = false;
};
PointLabel plan_point_label(TextBoxes& taken, std::string_view text, size_t cut, int32_t x, int32_t y,
                            int32_t picture_width);
void write_point_label(MarkWriter& w, const PointLabel& label);

// The distinct non-empty names among the first n entries of `groups`, in
// order of first appearance (compared byte for byte), and each point's group.
class GroupList {
 public:
  GroupList(std::span<const std::string> groups, size_t n);
  std::span<const std::string_view> names() const { return names_; }
  bool empty() const { return names_.empty(); }
  // The group of point i; -1 past the end of `groups` or for an empty name.
  int32_t of(size_t i) const { return i < of_.size() ? of_[i] : -1; }

 private:
  std::vector<std::string_view> names_;
  std::vector<int32_t> of_;
};

// v when it is above `floor`, else floor (NaN too).
inline double at_least(double v, double floor) { return v > floor ? v : floor; }

// The single point colour: `color_hex`, or #6366f1 for 0.
inline uint32_t scatter_single_colour(uint32_t color_hex) { return color_hex == 0 ? 0x6366F1u : color_hex; }

enum class MarkerShape : uint8_t { Circle, Square, Diamond, Triangle, TriangleDown, Star, Plus, Cross };
// The exact shape name; any other text is a circle.
MarkerShape scatter_marker_shape(std::string_view name);

struct MarkerPaint {
  uint32_t fill = 0;
  uint32_t stroke = 0;
  double stroke_width = 1.0;
  double fill_opacity = 1.0;
};

// A short number text made once and copied per marker.
struct ShortText {
  char bytes[24] = {};
  uint8_t size = 0;
  std::string_view view() const { return {bytes, size}; }
};

// One marker shape at one size, stroke width and fill opacity, with its
// number texts made once: the renderers stamp it at every point.
class MarkerStamp {
 public:
  MarkerStamp(MarkerShape shape, double size, double stroke_width, double fill_opacity);
  // Geometry and paint only, no data attribute.
  void write(MarkWriter& w, int32_t cx, int32_t cy, uint32_t fill, uint32_t stroke) const;

 private:
  char* put_paint(char* p, uint32_t fill, uint32_t stroke) const;

  MarkerShape shape_;
  double size_;        // at least 1
  int64_t extent_;     // the shape's offset from the centre (not for circles and stars)
  ShortText radius_;   // the circle's r
  ShortText opacity_;
  ShortText width_;
  ShortText line_width_;  // plus and cross: at least 1.5
  std::pair<int32_t, int32_t> star_[10];  // the star's vertex offsets
};

// One marker centred on (cx, cy): geometry and paint only, no data attribute.
// Sizes below 1 (and NaN) draw size 1.
inline void scatter_write_marker(MarkWriter& w, MarkerShape shape, int32_t cx, int32_t cy, double size,
                                 const MarkerPaint& paint) {
  MarkerStamp(shape, size, paint.stroke_width, paint.fill_opacity).write(w, cx, cy, paint.fill, paint.stroke);
}
// One plain point group per point (data-idx, data-x, data-y, data-lbl), each
// holding one stamped marker in `colour`.
void write_stamped_points(MarkWriter& w, const ScatterFrame& f, const ScatterOptions& o, const MarkerStamp& stamp,
                          uint32_t colour);

inline void scatter_write_marker(MarkWriter& w, std::string_view shape, int32_t cx, int32_t cy, double size,
                                 const MarkerPaint& paint) {
  scatter_write_marker(w, scatter_marker_shape(shape), cx, cy, size, paint);
}

}  // namespace zq::plot
