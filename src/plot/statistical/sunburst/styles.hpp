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

// max(depth x step + base, floor) in two decimals.
inline void push_sunburst_fade(std::string& out, uint64_t depth, double step, double base, double floor) {
  const double v = static_cast<double>(depth) * step + base;
  push_fixed2(out, v < floor ? floor : v);
}

}  // namespace zq::plot
