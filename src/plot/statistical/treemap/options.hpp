// The options record of one treemap drawing. It owns nothing: its lists and
// texts view data the caller keeps alive for the render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class TreemapVariant : uint8_t { Basic = 0, Flat, Gradient, Outlined, Gapped, Nested, Heat, Mono };

struct TreemapOptions {
  std::string_view title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;  // in input order, one per item
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const std::string> parents;
  std::span<const uint32_t> colours;  // 0xRRGGBB; empty: the treemap palette
  int32_t width = 1100;
  int32_t height = 520;
  TreemapVariant variant = TreemapVariant::Basic;
};

// The family's styles: the one table the parser and the dispatcher read.
using TreemapStyles = StyleTable<TreemapVariant, std::string (*)(const TreemapOptions&)>;
extern const TreemapStyles kTreemapStyles;

// The variant a word names (exact bytes, case-sensitive); anything else basic.
TreemapVariant treemap_parse_variant(std::string_view word);

// The style the record names, as a whole page; the empty text when no item
// has a value above 0.
std::string treemap_render_variant(const TreemapOptions& o);

std::string render_treemap_basic(const TreemapOptions& o);
std::string render_treemap_flat(const TreemapOptions& o);
std::string render_treemap_gradient(const TreemapOptions& o);
std::string render_treemap_outlined(const TreemapOptions& o);
std::string render_treemap_gapped(const TreemapOptions& o);
std::string render_treemap_nested(const TreemapOptions& o);
std::string render_treemap_heat(const TreemapOptions& o);
std::string render_treemap_mono(const TreemapOptions& o);

}  // namespace zq::plot
