// The pieces every canvas point page shares (the large scatter and the
// cluster charts): points quantised to plot pixels and packed as little-endian
// 16-bit pairs, Base64 per group, the tooltip element, the decoder, the frame
// drawing and the nearest-point tooltip script.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot {
class ValueAxis;
}

namespace zq::plot::canvas {

// The smallest and largest value of a list (NaN takes no part), and the range
// a page scales by, never below 1e-12.
struct Extent {
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  double range() const { return std::max(max - min, 1e-12); }
};
Extent extent_of(std::span<const double> values);

// Pixel offset in [0, limit - 1] as a 16-bit integer; NaN gives 0.
int16_t quantise(double v, int32_t limit);

// Appends one packed pair: x low, x high, y low, y high.
void append_pair(std::string& packed, int16_t px, int16_t py);

// How caller text becomes the inside of a single-quoted script literal.
using Escape = void (*)(std::string& out, std::string_view text);

void quoted(std::string& out, std::string_view text, Escape escape);
void quoted_list(std::string& out, const std::vector<std::string>& items, Escape escape);

// "var GD=['...','...']" from the packed groups.
void write_groups(std::string& out, const std::vector<std::string>& packed);

// The wrapper division with the canvas and the tooltip, the script start,
// and the variables pL, pT, pW, pH, W, H, minX, minY, rX and rY (no
// separator after rY).
struct Frame {
  uint64_t id = 0;
  int32_t left = 0, top = 0, plot_w = 0, plot_h = 0, width = 0, height = 0;
  double min_x = 0.0, min_y = 0.0, range_x = 0.0, range_y = 0.0;
  bool exact = false;  // the extents in full (general axes), else two decimals
};
void write_open(std::string& out, const Frame& f);

// "function b64(s){...}": Base64 text to an Int16Array.
extern const std::string_view kDecoder;
// "var P=GD.map(b64);", the tick formatter and the start of draw() up to and
// including the title; reads GL, TT, XL, YL.
extern const std::string_view kDrawFrame;
// The same frame with the ticks of general axes: reads YT and XT
// ([fraction, text(, alignment)] lists, write_axis_ticks) instead of lab().
extern const std::string_view kDrawFrameTicks;
// "var YT=[...],XT=[...];": the ticks of two value axes for kDrawFrameTicks,
// x texts near the picture's edges aligned so that they stay inside it.
void write_axis_ticks(std::string& out, const ValueAxis& x, const ValueAxis& y, int32_t left, int32_t plot_w,
                      int32_t width);
// The points of every visible group as 2 x 2 squares.
extern const std::string_view kDrawPoints;
// The nearest-point tooltip over the visible groups, its numbers in the
// kit's value form; reads GN.
extern const std::string_view kHover;

// Legend rows written out per group: dot at (W - 172, 50 + 22g), name at
// (W - 161, 55 + 22g), faded when hidden (the plot is W - 246 wide).
void write_legend_rows(std::string& out, size_t groups, int32_t plot_w);
// The click handler toggling the group of the legend row hit.
void write_legend_click(std::string& out, int32_t plot_w);

}  // namespace zq::plot::canvas
