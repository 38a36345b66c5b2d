// A chart whose rows sit along a horizontal value axis: the page head and
// SVG frame (title, x ticks, axes, axis titles) and the label left of a row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct ValueAxisFrame {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  int32_t width = 0;
  int32_t height = 0;
  bool gridlines = false;
  const ValueAxis* axis = nullptr;  // the x axis (see value_axis_frame_axis)
  size_t rows = 0;            // the page reservation: rows x row_bytes + text_bytes
  size_t row_bytes = 400;
  size_t text_bytes = 0;
  int32_t inset = 0;  // px a Chart margin takes from every side of the plot
};

inline constexpr int32_t kValueAxisFrameLeft = 132;
inline constexpr int32_t kValueAxisFrameTop = 38;
inline constexpr int32_t kValueAxisFrameRight = 20;
inline int32_t value_axis_frame_plot_width(int32_t width) { return sat_sum(int64_t{width} - 152); }
inline int32_t value_axis_frame_plot_height(int32_t height) { return sat_sum(int64_t{height} - 90); }

// The x axis over the rows' values, six intervals: the family's [min, max]
// while its two-decimal ticks read the data truly (positive data from 0:
// `baseline`), else 1-2-5 ticks over the data.
ValueAxis value_axis_frame_axis(DataRange data, bool baseline, double min, double max, int32_t width);

// Takes the page id, writes the page head and the frame; the plot area is
// (132, 38) sized width - 152 by height - 90, unclamped, and `inset` px
// inside that on every side.
ChartCanvas begin_value_axis_frame(const ValueAxisFrame& frame);

// The style of category names beside a value axis, in the ink that reads
// on the page being written.
TextLook category_label_style();

// The row labels, one per row `pitch` px apart, as a label fit: cut to
// `cut` bytes while they fit `room` px left of their anchor, else thinned
// or shortened with an ellipsis.
LabelFit fit_category_labels(std::span<const std::string> labels, double pitch, size_t cut, double room);
// Row label i ending 6 px left of the plot as the fit draws it (nothing
// where the fit leaves it out).
void svg_write_category_label(ChartCanvas& canvas, const LabelFit& fit, size_t i, int32_t y, std::string_view label);

}  // namespace zq::plot
