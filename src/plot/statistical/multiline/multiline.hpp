// The multi-line chart: named series as lines over one row of category
// labels, with thinned point markers and a legend at the right.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

// Borrowed for the call.
struct MultilineOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;  // one per point
  std::span<const SeriesRecord> series;
  std::span<const uint32_t> palette;
  int32_t width = 1100;
  int32_t height = 480;
  bool gridlines = false;
  bool show_points = true;
};

// The page, or "" with fewer than two labels or no series.
std::string line_render_multiline(const MultilineOptions& o);

}  // namespace zq::plot
