// The options record of the line family: what the line command read, as
// borrowed views the style renderers only read.
#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

struct LineOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::string_view legend_position = "right";
  int32_t view_margin = 0;  // px a Chart margin draws the plot inside its area on every side
  std::span<const html::HoverItem> hover_items;
  std::span<const uint32_t> palette;
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const SeriesRecord> series;
  std::span<const std::string> x_labels;
  std::string_view step_shape = "hv";
  std::string_view dash_pattern = "auto";
  double spline_tension = 0.5;
  double fill_opacity = 0.3;
  double stroke_width = 2.0;
  double gap_threshold = std::numeric_limits<double>::quiet_NaN();
  uint64_t spark_cols = 3;
  int32_t width = 900;
  int32_t height = 480;
  uint32_t color_hex = 0;  // 0: no colour given
  int32_t marker_size = 4;
  int32_t spark_cell_h = 60;
  int32_t spark_cell_w = 220;
  uint8_t style = 0;
  bool gridlines = false;
  bool show_points = false;
  bool stack_fill = false;
};

}  // namespace zq::plot
