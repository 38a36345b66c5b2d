// Small pieces the sunburst styles share.
#pragma once
#include <string>
#include <string_view>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/sunburst/common.hpp"

namespace zq::plot {

// The text of table[min(depth, size - 1)].
template <size_t N>
std::string_view sunburst_by_depth(const std::string_view (&table)[N], uint64_t depth) {
  return table[depth < N ? depth : N - 1];
}

// max(depth x step + base, floor): an opacity falling ring by ring.
inline double sunburst_fade(uint64_t depth, double step, double base, double floor) {
  const double v = static_cast<double>(depth) * step + base;
  return v < floor ? floor : v;
}

// The value of an opacity text of the style tables ("0.92").
inline double sunburst_opacity(std::string_view text) {
  double v = 0.0, scale = 1.0;
  bool fraction = false;
  for (const char c : text) {
    if (c == '.') {
      fraction = true;
    } else if (fraction) {
      scale /= 10.0;
      v += (c - '0') * scale;
    } else {
      v = v * 10.0 + (c - '0');
    }
  }
  return v;
}

// A sector of `fill` at `opacity`, as its label sees it.
inline SunburstFill sunburst_seen(uint32_t fill, double opacity) { return {fill, opacity}; }

}  // namespace zq::plot
