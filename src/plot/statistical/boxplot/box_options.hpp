// The box plot family's options record: views into the command's parsed
// options with the family's defaults filled in, read by every box renderer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"

namespace zq::plot {

enum class BoxStyle : uint8_t {
  Basic = 0,
  Horizontal = 1,
  Notched = 2,
  Grouped = 3,
  Points = 4,
  Outliers = 5,
  Strip = 6,
  Violin = 7,
  LetterValue = 8,
  Rainbow = 9,
};

struct BoxplotOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::string_view legend_position = "right";
  std::span<const std::string> labels;  // the category of each sample
  std::span<const double> values;       // the samples
  std::span<const std::string> group_labels;    // the `labels` option as given (grouped style)
  std::span<const std::vector<double>> series;  // one sample list per group (grouped style)
  std::span<const std::string> series_names;
  std::span<const uint32_t> palette;  // empty: the family's default colours
  double jitter = 0.35;
  uint64_t boxen_depth = 4;
  double fill_opacity = 0.28;
  double box_stroke_width = 1.6;
  int32_t width = 900;
  int32_t height = 500;
  BoxStyle style = BoxStyle::Basic;
  bool gridlines = false;
  bool notch = false;
  bool show_points = false;
  bool violin_overlay = false;
};

}  // namespace zq::plot
