// A chart whose rows sit along a horizontal value axis: the page head and
// SVG frame (title, x ticks, axes, axis titles) and the label left of a row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

struct ValueAxisFrame {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  int32_t width = 0;
  int32_t height = 0;
  bool gridlines = false;
  double min = 0.0;
  double max = 1.0;
  size_t rows = 0;            // the page reservation: rows x row_bytes + text_bytes
  size_t row_bytes = 400;
  size_t text_bytes = 0;
};

// Takes the page id, writes the page head and the frame; the plot area is
// (132, 38) sized width - 152 by height - 90, unclamped.
ChartCanvas begin_value_axis_frame(const ValueAxisFrame& frame);
// The row label ending 6 px left of the plot, cut to `cut` bytes.
void svg_write_category_label(ChartCanvas& canvas, int32_t y, std::string_view label, size_t cut = 18);

}  // namespace zq::plot
