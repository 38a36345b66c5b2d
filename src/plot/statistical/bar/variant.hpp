// The bar style words and the dispatcher that sends a BarOptions record to
// exactly one renderer; both read the family's style table (descriptor.cpp).
#pragma once
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// The family's styles: the one table the parser and the dispatcher read.
using BarStyles = StyleTable<BarStyle, std::string (*)(const BarOptions&)>;
extern const BarStyles kBarStyles;

// The whole word, byte for byte and case-sensitively; anything else is Basic.
BarStyle bar_parse_variant(std::string_view word);

// Theme 1 draws deluxe bars (in the record's orientation) and theme 2 prism
// bars whatever the style; otherwise the style picks the renderer.
std::string bar_render_variant(const BarOptions& options);

// The styles whose renderers take another record: the default bars (in the
// record's orientation, or horizontal), the grouped or stacked series, and the
// deluxe bars, upright unless a Chart method laid them across (an
// orientation word turns their page instead).
std::string bar_render_basic(const BarOptions& options);
std::string bar_render_horizontal(const BarOptions& options);
std::string bar_render_grouped(const BarOptions& options);
std::string bar_render_stacked(const BarOptions& options);
std::string bar_render_deluxe_vertical(const BarOptions& options);

// The grouped or stacked series view of a bar record.
SeriesBarOptions series_bar_options_of(const BarOptions& options, bool stacked);

}  // namespace zq::plot
