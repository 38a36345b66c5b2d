// The options record of one histogram drawing. It owns nothing: its lists
// and texts view data the caller keeps alive for the render call. The
// defaults are those of `build_histogram` with no option set, so a caller
// outside the family (a benchmark) sets only what it needs.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class HistogramStyle : uint8_t {
  Basic = 0, Horizontal, Normalized, Cumulative, Stacked, Overlay, Step, Deluxe
};

struct HistogramOptions {
  std::span<const double> values;
  // A second sample binned on the shared edges; absent and empty differ.
  std::optional<std::span<const double>> overlay_values;
  std::span<const std::string> group_labels;  // one per value (stacked, overlay)
  std::span<const uint32_t> palette;          // 0xRRGGBB; empty: the default colours
  std::optional<std::string_view> first_series_name;
  std::optional<std::string_view> second_series_name;
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::string_view legend_position = "right";
  std::span<const html::HoverItem> hover_items;
  uint64_t bins = 0;  // 0: automatic
  double stroke_width = 1.0;
  int32_t width = 860;
  int32_t height = 380;
  uint32_t bar_colour = 0x6366F1;
  uint32_t overlay_colour = 0xF43F5E;
  int32_t bar_gap = 2;
  uint8_t fill_alpha = 204;
  char orientation = 'v';  // 'h' or 'v'
  HistogramStyle style = HistogramStyle::Basic;
  uint8_t theme = 0;  // parse_theme_name; 1 is the deluxe theme
  bool gridlines = false;
  bool show_counts = false;
};

// The family's styles: the one table the parser and the dispatcher read.
using HistogramStyles = StyleTable<HistogramStyle, std::string (*)(const HistogramOptions&)>;
extern const HistogramStyles kHistogramStyles;

// The style a keyword names (exact bytes, case-sensitive); anything else basic.
HistogramStyle histogram_parse_variant(std::string_view keyword);

}  // namespace zq::plot
