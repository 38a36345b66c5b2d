// The default line chart: one series against category labels as a polyline,
// y axis from 0, optional gridlines and thinned point markers.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"

namespace zq::plot {

// Every input is borrowed for the call.
struct LineInput {
  std::string_view title;
  std::span<const std::string> labels;
  std::span<const double> values;
  // When set, there are `label_count` labels, label i is label_of(i), and
  // `labels` is not read: a chart of a million points draws some forty
  // labels, so they are made only when drawn (all of them only for a sort).
  std::function<std::string(size_t)> label_of;
  size_t label_count = 0;
  int32_t width = 900;
  int32_t height = 480;
  std::span<const html::HoverItem> hover_items;
  uint32_t color = 0x6366F1;  // 0: 0x6366F1
  std::string_view x_label;
  std::string_view y_label;
  bool gridlines = false;
  bool show_points = true;
  std::string_view sort_order = "none";
  int32_t margin = 0;  // px the plot is drawn inside its area on every side
};

// The finished page, or "" with fewer than two points (no page id is taken).
std::string line_render_default(const LineInput& in);

}  // namespace zq::plot
