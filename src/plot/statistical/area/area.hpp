// The area chart: one filled area per series over shared x labels, plain
// (overlapping, each down to the baseline) or stacked into bands.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

// Borrowed for the call.
struct AreaOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> x_labels;
  std::span<const SeriesRecord> series;
  std::span<const uint32_t> palette;
  int32_t width = 1100;
  int32_t height = 480;
  bool gridlines = false;
  bool stacked = false;
};

// The page, or "" with fewer than two x labels or no series.
std::string area_render(const AreaOptions& o);

}  // namespace zq::plot
