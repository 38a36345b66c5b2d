// The default bar chart: one bar per category, vertical or horizontal, value
// axis from 0, optional gridlines, value labels and colour groups with a legend.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"

namespace zq::plot {

// Every input is borrowed for the call; field names follow the option keys.
struct BarInput {
  std::string_view title;
  std::span<const std::string> labels;
  std::span<const double> values;
  int32_t width = 900;
  int32_t height = 480;
  std::span<const html::HoverItem> hover_items;
  char orientation = 'v';  // 'h': horizontal bars
  std::span<const std::string> color_groups;
  bool show_text = false;
  std::string_view x_label;
  std::string_view y_label;
  std::span<const uint32_t> palette;  // empty: the default palette
  uint32_t color_hex = 0;             // 0: no single colour
  bool gridlines = false;
  std::string_view sort_order = "none";
  // The share of each slot left empty between bars (0 to 0.95); negative:
  // the family's own thickness.
  double gap = -1;
  // Room taken from every side of the plot's area, while the plot keeps
  // some of its width and height.
  int32_t margin = 0;
};

// The finished page, or "" when there is no bar to draw (no page id is taken).
std::string bar_render_default(const BarInput& in);

}  // namespace zq::plot
