// The options record of one parallel-coordinates drawing. It owns nothing:
// its lists and texts view data the caller keeps alive for the render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "html/page_text.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class ParallelVariant : uint8_t {
  Basic = 0, Smooth, Categorical, Highlight, Density, Gradient, Deluxe, Arc, Ribbon
};

struct ParallelOptions {
  std::string_view title;
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> axes;            // one name per axis, left to right
  std::span<const std::string> series_names;    // one name per row
  std::span<const std::vector<double>> series;  // value j of a row belongs to axis j
  std::span<const int32_t> category_indices;    // one group number per row
  std::span<const uint32_t> palette;            // 0xRRGGBB; empty: the default palette
  int32_t width = 1000;
  int32_t height = 500;
  int32_t highlight_index = -1;
  int32_t color_axis = -1;
  ParallelVariant variant = ParallelVariant::Basic;
  uint8_t theme_id = 0;  // parse_theme_name's id; 1 (the dark themes) always draws deluxe
};

// The family's styles: the one table the parser and the dispatcher read.
using ParallelStyles = StyleTable<ParallelVariant, html::PageText (*)(const ParallelOptions&)>;
extern const ParallelStyles kParallelStyles;

// The variant a word names (exact bytes, case-sensitive); anything else basic.
ParallelVariant parallel_parse_variant(std::string_view word);

// Most groups the categorical style draws a legend entry for.
inline constexpr uint64_t kParallelMaxGroups = 100000;
// The categorical group count: largest group number (at least 0) + 1, in 64
// bits; 0 when the groups do not cover the drawn rows one to one.
uint64_t parallel_group_count(const ParallelOptions& o);

// The style the record names, as a whole page; the empty text when there is
// nothing to draw (fewer than two axes, no drawn row).
html::PageText parallel_render_variant(const ParallelOptions& o);

html::PageText render_parallel_basic(const ParallelOptions& o);
html::PageText render_parallel_density(const ParallelOptions& o);
html::PageText render_parallel_highlight(const ParallelOptions& o);
html::PageText parallel_render_categorical(const ParallelOptions& o);
html::PageText parallel_render_smooth(const ParallelOptions& o);
html::PageText parallel_render_gradient(const ParallelOptions& o);
html::PageText parallel_render_deluxe(const ParallelOptions& o);
html::PageText parallel_render_arc(const ParallelOptions& o);
html::PageText render_parallel_ribbon(const ParallelOptions& o);

}  // namespace zq::plot
