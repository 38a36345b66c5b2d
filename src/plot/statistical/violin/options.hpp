// The violin family's options record: views into the command's parsed
// options with the family's defaults, read by every violin renderer.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"

namespace zq::plot {

enum class ViolinStyle : uint8_t {
  Kde = 0,
  Box = 1,
  Quartile = 2,
  Mean = 3,
  Points = 4,
  Strip = 5,
  Horizontal = 6,
  Split = 7,
  Half = 8,
  Rainbow = 9,
  Aurora = 10,
  Deluxe = 11,
  Crystal = 12,
};

struct ViolinOptions {
  std::string_view title;
  std::string_view x_title;
  std::string_view y_title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;  // the category of each sample
  std::span<const double> values;       // the samples
  std::span<const uint32_t> palette;    // empty: the default colours
  double bandwidth = 1.0;
  double fill_opacity = 0.55;
  double stroke_width = 1.4;
  double jitter = 0.35;
  uint64_t kde_steps = 32;
  int32_t width = 900;
  int32_t height = 500;
  ViolinStyle style = ViolinStyle::Box;
  bool gridlines = false;
};

}  // namespace zq::plot
