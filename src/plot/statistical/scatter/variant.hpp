// The scatter style words and the dispatcher that sends a ScatterOptions
// record to exactly one renderer; both read the family's style table
// (descriptor.cpp).
#pragma once
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// The family's styles: the one table the parser and the dispatcher read.
using ScatterStyles = StyleTable<ScatterStyle, std::string (*)(const ScatterOptions&)>;
extern const ScatterStyles kScatterStyles;

// The whole word, byte for byte and case-sensitively; anything else is Basic.
ScatterStyle scatter_parse_variant(std::string_view word);

std::string scatter_render_variant(const ScatterOptions& options);

// The basic style: drawn as the categorical one when the points have colour
// groups.
std::string scatter_render_plain(const ScatterOptions& options);

}  // namespace zq::plot
