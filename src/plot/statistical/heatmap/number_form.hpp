// How a heatmap writes its numbers (colour-bar ticks, value texts): the
// two-decimal form while it reads as the numbers, tells them apart and fits
// the room; otherwise one form for the whole chart, chosen from the largest
// magnitude: a k/M/B/T suffix at 1e4 and above, a power of ten ("e-6",
// "e15") below 0.01 and from 1e15 on, with three significant digits of the largest and more (up to
// 6 decimals) where the numbers need them to stay apart.
#pragma once
#include <cstddef>
#include <span>
#include <string>

namespace zq::plot {

struct HeatmapNumberForm {
  bool two_decimals = true;  // the plain two-decimal form
  double unit = 1.0;         // else: v / unit with `decimals` decimals and the suffix
  int decimals = 2;
  char suffix[8] = {};       // "k", "M", "B", "T", "e-6", "e15"

  void write(std::string& out, double v) const;
  std::string text(double v) const;
  // The same into `p`, which has room for kRoom bytes; the end.
  static constexpr size_t kRoom = 64;
  char* put(char* p, double v) const;
  // The shared text extent of a text this form wrote, `bytes` long: digits,
  // signs, points and lower-case letters count 0.55 each, an upper-case
  // suffix 0.72.
  double width(size_t bytes, double font_size) const {
    const bool upper = suffix[0] >= 'A' && suffix[0] <= 'Z';
    return font_size * (0.55 * static_cast<double>(bytes) + (upper ? 0.17 : 0.0));
  }
};

// `numbers` are the values the form must tell apart (ticks); `room` the
// widest text, in pixels at `font_size`, that the layout holds.
HeatmapNumberForm heatmap_number_form(std::span<const double> numbers, double room, double font_size);

}  // namespace zq::plot
