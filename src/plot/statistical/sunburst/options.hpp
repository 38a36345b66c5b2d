// The options record of one sunburst drawing. It owns nothing: its lists and
// texts view data the caller keeps alive for the render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class SunburstVariant : uint8_t { Basic = 0, Donut, Flame, Rainbow, Outlined, Gapped, DepthFade, Mono };

struct SunburstOptions {
  std::string_view title;
  std::span<const html::HoverItem> hover_items;  // the page's cards, by node position
  std::span<const std::string> labels;
  std::span<const std::string> parents;  // a parent's label; empty for a root
  std::span<const double> values;
  std::span<const uint32_t> colours;  // 0xRRGGBB; empty: the sunburst palette
  int32_t width = 700;
  int32_t height = 700;
  SunburstVariant variant = SunburstVariant::Basic;
};

// The family's styles: the one table the parser and the dispatcher read.
using SunburstStyles = StyleTable<SunburstVariant, std::string (*)(const SunburstOptions&)>;
extern const SunburstStyles kSunburstStyles;

// The variant a word names (exact bytes, case-sensitive); anything else basic.
SunburstVariant sunburst_parse_variant(std::string_view word);

// The style the record names, as a whole page; the empty text without a root.
std::string sunburst_render_variant(const SunburstOptions& o);

}  // namespace zq::plot
