// The options record of the styled scatter charts: views of what the scatter
// command owns for the length of one render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"

namespace zq::plot {

// Style indices of `scatter_parse_variant`.
enum class ScatterStyle : uint8_t {
  Basic = 0,
  Categorical,
  Gradient,
  Symbols,
  Labeled,
  Regression,
  Glow,
  Nova,
  Stellar,
};

struct ScatterOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::span<const html::HoverItem> hover_items;
  std::span<const double> x;
  std::span<const double> y;
  std::span<const std::string> groups;
  std::span<const std::string> labels;
  std::span<const double> color_values;
  std::span<const std::string> symbols;
  std::span<const uint32_t> palette;  // empty: the default palette
  std::string_view symbol = "circle";
  std::string_view regression_type = "linear";
  double point_size = 5.0;
  double stroke_width = 1.0;
  int32_t width = 900;
  int32_t height = 500;
  uint32_t color_hex = 0;  // 0: no single colour
  uint32_t color_low = 0x6366F1;
  uint32_t color_high = 0xF43F5E;
  ScatterStyle style = ScatterStyle::Basic;
  // What the page shows behind the picture, for the texts drawn on it.
  uint32_t page_background = 0xffffff;
  bool gridlines = false;
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
};

}  // namespace zq::plot
