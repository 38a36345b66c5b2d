// The pieces every canvas point page shares (the large scatter and the
// cluster charts): the points' card values packed per group
// (canvas_values.hpp) in Base64, the tooltip element, the frame drawing and
// the nearest-point tooltip script, which places every point from its values.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/default/canvas_values.hpp"

#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot::canvas {

// The smallest and largest value of a list (NaN takes no part), and the range
// a page scales by: the values' own however narrow (1 + 2^-52 beside 1), 1e-12
// for one value (never below 1e-300, so that a pixel scale stays finite).
struct Extent {
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  double range() const {
    const double d = max - min;
    return d > 0.0 ? std::max(d, 1e-300) : 1e-12;
  }
};
Extent extent_of(std::span<const double> values);

// Pixel offset in [0, limit - 1] as a 16-bit integer; NaN gives 0.
int16_t quantise(double v, int32_t limit);

// How caller text becomes the inside of a single-quoted script literal.
using Escape = void (*)(std::string& out, std::string_view text);

void quoted(std::string& out, std::string_view text, Escape escape);
void quoted_list(std::string& out, const std::vector<std::string>& items, Escape escape);

// The wrapper division with the canvas and the tooltip, the script start,
// and the variables pL, pT, pW, pH, W, H, minX, minY, rX, rY (the extents
// the points are placed by, written in full: the script places them as the
// writer does) and N (no separator after N).
struct Frame {
  uint64_t id = 0;
  int32_t left = 0, top = 0, plot_w = 0, plot_h = 0, width = 0, height = 0;
  double min_x = 0.0, min_y = 0.0, range_x = 0.0, range_y = 0.0;
  size_t count = 0;  // the points
  std::string_view title;  // the canvas' accessible name; empty: none
};
void write_open(std::string& out, const Frame& f);

// What a canvas page declares for its script after the frame.
struct PageData {
  const AxisValues* x = nullptr;  // the points' values and how they are packed
  const AxisValues* y = nullptr;
  // Per group, its points in order (one empty list: every point) and their count.
  std::vector<std::vector<uint32_t>> members;
  std::vector<size_t> counts;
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

// The whole page: head, the frame `f`, the script of `data` and the tail,
// in one buffer sized for all of it (a large page grown on the way would be
// copied, and above some tens of megabytes mapped anew on every build).
std::string write_canvas_page(std::string_view title, const Frame& f, const PageData& data);

// "var YT=[...],XT=[...];": the ticks of two value axes, x texts near the
// picture's edges aligned so that they stay inside it.
void write_axis_ticks(std::string& out, const ValueAxis& x, const ValueAxis& y, int32_t left, int32_t plot_w,
                      int32_t width);
// The same for the family's own ticks: fifths of each extent, written as
// whole numbers from 1000 up and with two decimals below.
void write_fifth_ticks(std::string& out, const Extent& x, const Extent& y);
// The family's tick text of one value.
void push_fifth_tick_label(std::string& out, double v);

// The two value axes of a canvas point page: the family's fifths of each
// extent while they tell the truth, else general axes over the data (a
// narrow range far from zero, tick texts too wide), by which the page then
// places its points. General y ticks wider than the usual margin widen it,
// with `y_title` px beside them for the y title.
struct PageAxes {
  ValueAxis x, y;
  bool kept = true;          // both are the fifths
  int32_t left = 0, plot_w = 0;
  double min_x = 0.0, range_x = 1.0, min_y = 0.0, range_y = 1.0;  // what points are placed by
  Extent ex, ey;             // the data's
};
// `left` and `plot_w` are the page's usual ones, `width` the canvas'.
PageAxes page_axes(std::span<const double> x, std::span<const double> y, int32_t left, int32_t plot_w, int32_t width,
                   int32_t y_title);
// "var YT=[...],XT=[...];" for the axes: the fifths, or the general ticks.
void write_page_axes_ticks(std::string& out, const PageAxes& a, int32_t width);

}  // namespace zq::plot::canvas
