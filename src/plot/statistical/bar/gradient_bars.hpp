// What the deluxe and prism styles share: one bar per label-value pair on a
// 52/38 plot area, a gradient per bar, the scale and the upright geometry.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/bar/bar_options.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct GradientBars {
  size_t n = 0;        // label-value pairs drawn
  double vmax = 1e-9;  // largest of 0 and the non-NaN values, at least 1e-9
  int32_t left = 52;   // wider when long labels stand left of horizontal bars
  int32_t top = 38;    // lower by a Chart margin
  int32_t pw = 0, ph = 0, base = 0;
  double gap = -1;     // a Chart gap's share of each slot; negative: the style's own
  // Fifths of vmax (y texts upright, two decimals horizontal) while they
  // tell the truth, else the general axis over the values and 0.
  ValueAxis axis;
  LabelFit fit;        // the bar labels
};

GradientBars gradient_bars_of(const BarOptions& options, bool horizontal = false);

// Page head, SVG root with its plot area and bar layout facts, and title;
// the canvas holds the plot area.
void gradient_bars_begin(ChartCanvas& canvas, const BarOptions& options, const GradientBars& bars, size_t reserve,
                         bool horizontal = false);

// Bar i's base colour: the palette, else the single colour, else `defaults`.
uint32_t gradient_bar_colour(const BarOptions& options, size_t i, std::span<const uint32_t> defaults);

// The gradients of n bars: one per distinct base colour, numbered in the
// order the bars first use them, so bars of one colour share theirs (the
// bars of a cycled palette name as many gradients as it has colours).
struct BarGradients {
  std::vector<uint32_t> colour;  // the base colour of gradient k
  std::vector<uint32_t> of_bar;  // the gradient of bar i
};
BarGradients bar_gradients(const BarOptions& options, size_t n, std::span<const uint32_t> defaults);

// Bar i from the zero line, standing or lying: on the style's own axis a
// negative value lies on the baseline like 0. Standing bars take 68 % of
// their slot, lying ones 62 %, centred (under a Chart gap, the rest of it).
struct GradientBar {
  int32_t along, across;  // the corner nearest the page's origin
  int32_t thick, length;  // across and along the value axis, as computed
  int32_t x, y, w, h;     // the box drawn: at least a pixel long (and wide, standing)
  int32_t centre;         // across the bar's middle
};
GradientBar gradient_bar(const GradientBars& bars, size_t i, double v, Orientation o);

// "<rect data-idx x y width height fill="url(#{gradient}{k})"", left open
// for the style's own attributes; the bar's series, slot, label and value
// are the page's facts (gradient_bars_finish).
void open_gradient_bar(MarkWriter& w, size_t i, int32_t x, int32_t y, int32_t width, int32_t height,
                       std::string_view gradient, size_t k);

// The label under upright bar i, centred at cx, 14 below the baseline, as
// the fit draws it.
void write_label_under_bar(MarkWriter& w, const GradientBars& bars, size_t i, int32_t cx, std::string_view label);

// The label left of lying bar i, its baseline 4 below the bar's middle
// `centre`, ending 6 px left of the plot, as the fit draws it.
void write_label_beside_bar(MarkWriter& w, const GradientBars& bars, size_t i, int32_t centre, std::string_view label);

// The value printed inside upright bar i at (cx, y): font-size 9 and the
// style's own paint attributes.
void write_value_in_bar(MarkWriter& w, const GradientBars& bars, size_t i, int32_t cx, int32_t y,
                        std::string_view paint, double v);

// "<rect data-of="i"": the opening of a shape that goes with bar i.
inline MarkWriter& open_bar_follower(MarkWriter& w, size_t i) { return w.lit("<rect data-of=\"").u64(i).lit("\""); }

// The y axis from (left, top) down to the baseline, then the x axis, and
// the zero line of a general axis across 0 (upright bars only).
void write_gradient_bar_axes(MarkWriter& w, const GradientBars& bars, std::string_view stroke,
                             bool horizontal = false);

// The bars' facts (series and slot by card index, labels, values as
// data-y), "</svg>" and the tail with the caller's hover cards as given.
std::string gradient_bars_finish(ChartCanvas& canvas, const BarOptions& options, const GradientBars& bars);

}  // namespace zq::plot
