// What every bubble style shares: the extents and drawing order, the frame
// around the bubbles (page head, SVG root, title, ticks, axes, axis titles,
// page end), each bubble's centre and radius, and its common attributes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/bubble/options.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/scatter/point_axes.hpp"

namespace zq::plot {

inline constexpr int32_t kBubbleLeft = 56;
inline constexpr int32_t kBubbleTop = 38;

// Right of the plot: 20 px in the basic frame, 140 beside a legend or key,
// 78 beside the colour bar.
inline constexpr int32_t kBubbleBasicMargin = 20;
inline constexpr int32_t kBubbleLegendMargin = 140;
inline constexpr int32_t kBubbleBarMargin = 78;

struct BubbleExtents {
  std::vector<size_t> order;  // data indices in drawing order
  double x_lo = 0.0, x_hi = 0.0, y_lo = 0.0, y_hi = 0.0;
  double x_span = 0.0, y_span = 0.0;
  double size_min = 0.0, size_max = 0.0;  // of the absolute sizes
  DataRange x_data, y_data;               // the finite coordinates
};

// Nothing without bubbles (n = the shortest of x, y and sizes). The order is
// the shared stable sort over |size|, largest first unless the word is "asc"
// or "ascending", NaN last.
std::optional<BubbleExtents> bubble_extents(const BubbleOptions& o);

struct BubbleFrame {
  BubbleExtents e;
  PointAxes axes;
  ChartCanvas canvas;

  size_t count() const { return e.order.size(); }
  int32_t cx(double x) const;
  int32_t cy(double y) const;
  double radius(const BubbleOptions& o, double size) const;
};

// The frame with extents, or nothing without bubbles.
std::optional<BubbleFrame> bubble_frame_of(const BubbleOptions& o);
// The axes, the page id, one reservation, the page head, the SVG root with
// its plot area (from the left margin, 56 or wider for general y ticks, to
// `right` px short of the width, height - 90 high), the title, `defs` as
// written, six x and five y tick intervals, the axes and the axis titles.
void bubble_frame_begin(BubbleFrame& f, const BubbleOptions& o, int32_t right, std::string_view defs = {});
// "</svg>" and the page tail with the cards ("[]" without any).
std::string bubble_frame_finish(BubbleFrame& f, const BubbleOptions& o);

// `tag` and ` data-idx="i"` (`tag` "<circle" for a circle, "<g" for a
// group of them), then ` data-series="k"` for k >= 0, then
// ` data-y="y"`, then `extra` (an attribute name with its `="`) and its value
// in two decimals when given, then ` data-lbl="..."` when bubble i has a
// label. The caller writes the geometry and the paint.
struct BubbleExtraAttr {
  std::string_view name_eq;  // e.g. " data-c=\""
  double value = 0.0;
  bool fixed2 = true;  // else the value's exact form (tiny values)
};
void write_bubble_start(MarkWriter& w, const BubbleFrame& f, const BubbleOptions& o, size_t i, int32_t series,
                        const BubbleExtraAttr* extra = nullptr, std::string_view tag = "<circle");
// ` cx="cx" cy="cy" r="r"` (room: 80 bytes).
char* put_bubble_geometry(char* p, int32_t cx, int32_t cy, double r);
// The circle of data index i placed by the frame: the geometry attributes.
void write_bubble_geometry(MarkWriter& w, const BubbleFrame& f, const BubbleOptions& o, size_t i);

// ` fill="#c" fill-opacity="op" stroke="#c" stroke-width="w"`, then `tail`.
void write_bubble_paint(MarkWriter& w, uint32_t colour, std::string_view opacity, std::string_view width,
                        std::string_view tail = "/>");

// A number in two decimals made once per chart.
std::string fixed2_text(double v);

// The legend of category names: entry j at (width - 130, 42 + 20 j), series j,
// colour palette[j], names cut to 20 bytes; wrapped into columns or ending in
// "+N more" where the column would pass the picture's foot.
void write_bubble_legend(std::string& out, const BubbleOptions& o, std::span<const std::string_view> names);

}  // namespace zq::plot
