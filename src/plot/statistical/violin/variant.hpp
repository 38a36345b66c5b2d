// The violin style words and the dispatcher to one renderer.
#pragma once
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/violin/options.hpp"

namespace zq::plot {

// The family's styles: the one table the parser and the dispatcher read.
using ViolinStyles = StyleTable<ViolinStyle, std::string (*)(const ViolinOptions&)>;
extern const ViolinStyles kViolinStyles;

// The whole word, byte for byte; anything else is the box style.
ViolinStyle violin_parse_variant(std::string_view word);
std::string violin_render_variant(const ViolinOptions& options);

}  // namespace zq::plot
