// The scatter style words and the dispatcher that sends a ScatterOptions
// record to exactly one renderer.
#pragma once
#include <string>
#include <string_view>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

// The whole word, byte for byte and case-sensitively; anything else is Basic.
ScatterStyle scatter_parse_variant(std::string_view word);

// The basic style with colour groups is drawn as the categorical one.
std::string scatter_render_variant(const ScatterOptions& options);

}  // namespace zq::plot
