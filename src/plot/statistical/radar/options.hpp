// The options record of one radar drawing. It owns nothing: its lists and
// texts view data the caller keeps alive for the render call. The defaults
// are those of `build_radar_chart` with no option set.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class RadarVariant : uint8_t {
  Basic = 0, Lines, Filled, Markers, Dashed, Stacked, PolarBar, Gradient, Deluxe
};

// One series: value k belongs to axis k; the list may be shorter or longer
// than the axis list.
struct RadarSeries {
  std::string_view name;  // may be empty: no legend entry
  std::span<const double> values;
};

struct RadarOptions {
  std::string_view title;
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> axes;
  std::span<const RadarSeries> series;
  std::span<const uint32_t> colors;  // 0xRRGGBB; empty: the style's own palette
  int32_t width = 700;
  int32_t height = 560;
  uint8_t fill_alpha = 50;
  RadarVariant variant = RadarVariant::Basic;
};

// The family's styles: the one table the parser and the dispatcher read.
using RadarStyles = StyleTable<RadarVariant, std::string (*)(const RadarOptions&)>;
extern const RadarStyles kRadarStyles;

// The variant a word names (exact bytes, case-sensitive); anything else basic.
RadarVariant parse_radar_variant(std::string_view word);

}  // namespace zq::plot
