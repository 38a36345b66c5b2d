// The ridgeline family's options record, read by the density step and every
// ridgeline renderer.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"

namespace zq::plot {

enum class RidgelineStyle : uint8_t {
  Basic = 0,
  Gradient = 1,
  Lines = 2,
  Quartiles = 3,
  Mean = 4,
  Rug = 5,
  Heatmap = 6,
  Spaced = 7,
  Deluxe = 8,
};

struct RidgelineOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const double> values;
  std::span<const std::string> labels;  // labels[i] names the category of values[i]
  std::span<const uint32_t> palette;    // empty: the default colours
  double overlap = 0.5;
  double bandwidth = 0.0;  // 0 or below (or NaN): the automatic rule
  uint64_t grid_points = 60;
  int32_t width = 900;
  int32_t height = 520;
  uint8_t fill_alpha = 56;
  RidgelineStyle style = RidgelineStyle::Basic;
  bool gridlines = false;
};

}  // namespace zq::plot
