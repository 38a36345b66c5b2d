// The bar style words and the dispatcher that sends a BarOptions record to
// exactly one renderer.
#pragma once
#include <string>
#include <string_view>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// The whole word, byte for byte and case-sensitively; anything else is Basic.
BarStyle bar_parse_variant(std::string_view word);

// Theme 1 draws deluxe bars (in the record's orientation) and theme 2 prism
// bars whatever the style; otherwise the style picks the renderer.
std::string bar_render_variant(const BarOptions& options);

// The grouped or stacked series view of a bar record.
SeriesBarOptions series_bar_options_of(const BarOptions& options, bool stacked);

}  // namespace zq::plot
