// How a heatmap writes its numbers (colour-bar ticks, value texts): the
// two-decimal form while it reads as the numbers, tells them apart and fits
// the room; otherwise one form for the whole chart, chosen from the largest
// magnitude: a k/M/B/T suffix at 1e4 and above, a power of ten ("e-6")
// below 0.01, with three significant digits of the largest and more (up to
// 6 decimals) where the numbers need them to stay apart.
#pragma once
#include <span>
#include <string>

namespace zq::plot {

struct HeatmapNumberForm {
  bool two_decimals = true;  // the plain two-decimal form
  double unit = 1.0;         // else: v / unit with `decimals` decimals and the suffix
  int decimals = 2;
  const char* suffix = "";

  void write(std::string& out, double v) const;
  std::string text(double v) const;
};

// `numbers` are the values the form must tell apart (ticks); `room` the
// widest text, in pixels at `font_size`, that the layout holds.
HeatmapNumberForm heatmap_number_form(std::span<const double> numbers, double room, double font_size);

}  // namespace zq::plot
