// The options record every heatmap style reads. It owns nothing: its lists
// and texts view the command's data for the length of one render call, so a
// style that changes a few fields copies the whole record for nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

struct HeatmapOptions {
  std::string_view title;
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;      // row labels: R = their number
  std::span<const std::string> col_labels;  // empty: the row labels name the columns too
  std::span<const double> matrix;           // R x C, row-major
  std::span<const uint32_t> palette;        // 0xRRGGBB
  std::span<const double> col_weights;      // relative column widths
  std::span<const double> row_weights;      // relative row heights
  std::string_view colorscale;
  std::string_view colorbar_position = "right";
  uint64_t bins = 0;  // colour steps; 0: continuous
  uint64_t contour_levels = 5;
  int32_t width = 720;
  int32_t height = 440;
  int32_t value_min_cell = 26;
  int32_t col_label_angle = 40;
  uint32_t color_low = 0x6366F1;
  uint32_t color_mid = 0xFAFBFC;
  uint32_t color_high = 0xF43F5E;
  uint8_t style = 0;
  bool show_values = true;
  bool log_scale = false;
  bool diverging = false;
  bool annotate = false;
  bool categorical = false;
  bool flat_cells = false;
  bool smooth = false;
  bool contour = false;
};

// The fifteen styles.
enum HeatmapStyle : uint8_t {
  kHeatmapBasic = 0, kHeatmapAnnotated, kHeatmapCategorical, kHeatmapUneven, kHeatmapLog, kHeatmapBinned,
  kHeatmapDiverging, kHeatmapSmooth, kHeatmapContour, kHeatmapCalendar, kHeatmapCluster, kHeatmapBubble,
  kHeatmapMarginal, kHeatmapConfusion, kHeatmapPivot,
};

// The family's styles: the one table the parser and the dispatcher read.
using HeatmapStyles = StyleTable<uint8_t, std::string (*)(const HeatmapOptions&)>;
extern const HeatmapStyles kHeatmapStyles;

// The style a word names (exact bytes, case-sensitive); anything else basic.
uint8_t heatmap_parse_variant(std::string_view name);

// Runs the renderer of `style`; a style without a renderer draws the basic style.
std::string heatmap_render_variant(const HeatmapOptions& options);

}  // namespace zq::plot
