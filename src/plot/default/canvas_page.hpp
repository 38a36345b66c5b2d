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

// Appends one point's values: x then y, each a little-endian 64-bit float.
void append_values(std::string& packed, double x, double y);

// The wrapper division with the canvas and the tooltip, the script start,
// and the variables pL, pT, pW, pH, W, H, minX, minY, rX, rY (the extents
// the points were placed by) and N (no separator after N).
struct Frame {
  uint64_t id = 0;
  int32_t left = 0, top = 0, plot_w = 0, plot_h = 0, width = 0, height = 0;
  double min_x = 0.0, min_y = 0.0, range_x = 0.0, range_y = 0.0;
  bool exact = false;  // the extents in full (general axes), else two decimals
  size_t count = 0;    // the points
  std::string_view title;  // the canvas' accessible name; empty: none
};
void write_open(std::string& out, const Frame& f);

// What a canvas page declares for its script after the frame.
struct PageData {
  std::vector<std::string> pixels;  // per group: append_pair records
  std::vector<std::string> values;  // per group: append_values records, in the same order
  std::vector<std::string> colours;
  std::vector<std::string> names;   // one legend row each; none: no legend
  bool gridlines = false;
  std::string_view title, x_label, y_label;
  Escape escape = nullptr;
  std::string ticks;  // "var YT=[...],XT=[...];" (write_axis_ticks, write_fifth_ticks)
  std::vector<std::pair<int32_t, int32_t>> curve;  // a regression curve's pixels
  std::vector<int32_t> centre_x, centre_y;         // cluster centres' pixels
  std::string note;  // the line at the bottom left of the plot
};

// The declarations of `data` (legend texts cut to 22 bytes with "…"), the
// number forms and the page script, to the script's end.
void write_page_script(std::string& out, const PageData& data);

// "var YT=[...],XT=[...];": the ticks of two value axes, x texts near the
// picture's edges aligned so that they stay inside it.
void write_axis_ticks(std::string& out, const ValueAxis& x, const ValueAxis& y, int32_t left, int32_t plot_w,
                      int32_t width);
// The same for the family's own ticks: fifths of each extent, written as
// whole numbers from 1000 up and with two decimals below.
void write_fifth_ticks(std::string& out, const Extent& x, const Extent& y);
// The family's tick text of one value.
void push_fifth_tick_label(std::string& out, double v);

}  // namespace zq::plot::canvas
